// Feed discovery over arbitrary page bytes.
#include "fuzzsupport.h"

#include "loader/feeddetector_p.h"

#include <QByteArray>
#include <QUrl>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QUrl page(u"http://example.org/blog/index.html"_s);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl found = Orvelle::findFeedUrl(bytes, page);
    if (!found.isEmpty() && found.isRelative())
        FuzzSupport::fail(u"a relative feed address"_s, found.toString());
    return 0;
}
