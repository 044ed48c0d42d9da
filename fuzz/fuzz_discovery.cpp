// Feed discovery over arbitrary page bytes.
#include "fuzzsupport.h"

#include "loader/feeddetector_p.h"
#include <Orvelle/loader/feedlink.h>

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

    // The address chosen is one of the feeds listed, and every listed one is absolute.
    const QList<Orvelle::FeedLink> links = Orvelle::feedLinks(bytes, page);
    // Having no chosen feed counts as listed, so the loop only has to find an address that was
    // really chosen.
    bool listed = found.isEmpty();
    for (const Orvelle::FeedLink &link : links) {
        if (link.url().isEmpty() || link.url().isRelative())
            FuzzSupport::fail(
                u"a listed feed without an absolute address"_s, link.url().toString());
        listed = listed || link.url() == found;
    }
    if (!listed)
        FuzzSupport::fail(u"the chosen feed is not listed"_s, found.toString());
    // Needed besides the check above: when nothing was chosen, listed starts out true, and a list
    // that does hold feeds would go unnoticed there.
    if (found.isEmpty() != links.isEmpty())
        FuzzSupport::fail(u"feeds listed but none chosen, or the reverse"_s, found.toString());
    return 0;
}
