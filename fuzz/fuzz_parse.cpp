// parse() of arbitrary bytes, with each preferred format and none, strict and in recovery mode,
// then every field and dump of the result, read after the source is gone. A strict parse must
// give what the same parse gives once the source's tree is built (detection by the document
// element, and the RDF graph read from the bytes, are shortcuts past the tree).
#include "fuzzsupport.h"

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>
#include "core/prescan_p.h"
#include "core/recovery_p.h"
#include "support/feedwalk.h"

#include <QDomDocument>

#include <QByteArray>
#include <QString>

#include <iterator>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

namespace {

QString outcome(const Orvelle::FeedPtr &feed, Orvelle::ErrorCode error)
{
    QString text = u"error "_s + QString::number(int(error));
    if (feed)
        text += u'\n' + feed->debugInfo() + feed->specificDocument()->debugInfo();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The length picks the preferred format, so every byte stays document and the seed feeds
    // parse as they are.
    // So does recovery: every other round of the formats.
    static const QString formats[]
        = { QString(), u"rss2"_s, u"atom"_s, u"rdf"_s, u"json"_s, u"no-such"_s };
    const QString format = formats[size % std::size(formats)];
    const bool recover = (size / std::size(formats)) % 2 == 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Orvelle::FeedPtr feed;
    {
        const Orvelle::DocumentSource source(bytes, u"http://example.org/feeds/feed.xml"_s,
            recover ? Orvelle::DocumentSource::Recover : Orvelle::DocumentSource::NoOptions);
        feed = Orvelle::parse(source, format);
        if (!recover && !source.repairs().isEmpty())
            FuzzSupport::fail(u"repairs without recovery"_s);
    }
    if (!recover) {
        const Orvelle::ErrorCode error = Orvelle::parserCollection()->lastError();
        const Orvelle::DocumentSource tree(bytes, u"http://example.org/feeds/feed.xml"_s);
        tree.asDomDocument();
        Orvelle::ErrorCode treeError = Orvelle::Success;
        const Orvelle::FeedPtr fromTree = Orvelle::parse(tree, format, &treeError);
        const QString expected = outcome(fromTree, treeError);
        const QString actual = outcome(feed, error);
        if (actual != expected)
            FuzzSupport::fail(u"not what the tree gives:\n"_s + actual + u"\ninstead of\n"_s + expected);
    }
    if (recover) {
        // Without its document type declaration, the repaired text is always XML (unless the
        // pre-scan refuses it), and within its bound.
        Orvelle::Repairs repairs;
        const QByteArray repaired
            = Orvelle::Recovery::repair(bytes, &repairs, Orvelle::Recovery::Doctype::Drop);
        if (repaired.size() > Orvelle::Recovery::outputBound(bytes.size()))
            FuzzSupport::fail(u"repaired text past its bound"_s);
        QDomDocument dom;
        QString message;
        if (!repaired.isNull() && Orvelle::PreScan::scan(repaired) == Orvelle::PreScan::Refusal::None
            && !dom.setContent(repaired, true, &message))
            FuzzSupport::fail(u"repaired text is not XML: "_s + message, QString::fromUtf8(repaired));
    }
    const Orvelle::ErrorCode error = Orvelle::parserCollection()->lastError();
    if (!feed) {
        if (error != Orvelle::Success && error != Orvelle::NotWellFormedXml
            && error != Orvelle::NoParserAccepted && error != Orvelle::InvalidDocument)
            FuzzSupport::fail(u"unexpected error code %1"_s.arg(int(error)));
        return 0;
    }
    if (error != Orvelle::Success)
        FuzzSupport::fail(u"a feed came back with error %1"_s.arg(int(error)));
    const TestSupport::WalkResult result = TestSupport::walkFeed(feed);
    if (!result.problem.isNull())
        FuzzSupport::fail(result.problem);
    return 0;
}
