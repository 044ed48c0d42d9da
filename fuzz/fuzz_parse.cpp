// parse() of arbitrary bytes, with each preferred format and none, then every field and dump of
// the result, read after the source is gone.
#include "fuzzsupport.h"

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include "support/feedwalk.h"

#include <QByteArray>
#include <QString>

#include <iterator>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The length picks the preferred format, so every byte stays document and the seed feeds
    // parse as they are.
    static const QString formats[]
        = { QString(), u"rss2"_s, u"atom"_s, u"rdf"_s, u"json"_s, u"no-such"_s };
    const QString format = formats[size % std::size(formats)];
    Orvelle::FeedPtr feed;
    {
        const Orvelle::DocumentSource source(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
            u"http://example.org/feeds/feed.xml"_s);
        feed = Orvelle::parse(source, format);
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
