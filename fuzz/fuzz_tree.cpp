// The library's own XML readers on arbitrary bytes that pass the hostile-input pre-scan: the DOM
// builder must give Qt's setContent tree (with the spacing kept) or its very error, and the
// compact tree must hold what its DOM holds, element by element, and build node for node the
// DOM the builder reads from the bytes, and a wrapper over one of its elements must answer as
// one over the DOM element of the same bytes does, and the markup written from an element of
// it must be the markup written from the DOM element.
#include "fuzzsupport.h"

#include <Orvelle/core/documentsource.h>

#include "core/documentsourceinternal_p.h"
#include "core/prescan_p.h"
#include "support/markupcompare.h"
#include "support/treecompare.h"
#include "support/wrappercompare.h"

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
    const QString fromTree = TestSupport::domFromTreeDiffers(bytes, u"http://example.com/f.xml"_s);
    if (!fromTree.isNull())
        FuzzSupport::fail(u"the DOM built from the tree is not the one from the bytes"_s, fromTree);
    const Orvelle::DocumentSource source(bytes, u"http://example.com/feeds/feed.xml"_s);
    const std::shared_ptr<const Orvelle::XmlTree> read = Orvelle::XmlTree::read(
        Orvelle::DocumentSourceInternal::xmlBytes(source), source.url());
    const QDomDocument dom = source.asDomDocument();
    if (read && !dom.isNull()) {
        const QString wrappers = TestSupport::wrappersDiffer(read, dom);
        if (!wrappers.isNull())
            FuzzSupport::fail(u"the wrapper over the tree is not the one over the DOM"_s, wrappers);
    }
    if (read) {
        // A few million characters: deep nesting writes everything inside once per level.
        const QString markup = TestSupport::markupDiffers(*read, 4 << 20);
        if (!markup.isNull())
            FuzzSupport::fail(u"the markup from the tree is not the one from the DOM"_s, markup);
    }
    return 0;
}
