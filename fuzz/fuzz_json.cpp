// The library's JSON reader on arbitrary bytes: it must refuse what QJsonDocument refuses and
// read the very values QJsonDocument reads from the rest.
#include "fuzzsupport.h"

#include "support/jsoncompare.h"

#include <QByteArray>
#include <QString>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString difference = TestSupport::jsonTreeDiffersFromQt(bytes);
    if (!difference.isNull())
        FuzzSupport::fail(u"the JSON reader is not QJsonDocument"_s, difference);
    return 0;
}
