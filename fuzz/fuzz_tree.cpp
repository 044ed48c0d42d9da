// The library's own XML readers on arbitrary bytes that pass the hostile-input pre-scan: the DOM
// builder must give Qt's setContent tree (with the spacing kept) or its very error, and the
// compact tree must hold what its DOM holds, element by element.
#include "fuzzsupport.h"

#include "core/prescan_p.h"
#include "support/treecompare.h"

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
    // What the pre-scan refuses never reaches either reader.
    if (Orvelle::PreScan::scan(bytes) != Orvelle::PreScan::Refusal::None)
        return 0;
    const QString builder = TestSupport::builderDiffersFromQt(bytes);
    if (!builder.isNull())
        FuzzSupport::fail(u"the DOM builder is not setContent"_s, builder);
    const QString tree = TestSupport::treeDiffersFromDom(bytes);
    if (!tree.isNull())
        FuzzSupport::fail(u"the compact tree is not the DOM"_s, tree);
    return 0;
}
