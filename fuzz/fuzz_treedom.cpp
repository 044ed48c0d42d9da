// parse() of arbitrary bytes twice, through the library's own tree and through Qt's DOM
// (readThroughDom()): every field, property, vocabulary value, dump and the tool's JSON must be
// the same both ways, strict and in recovery mode, with an address and without.
#include "fuzzsupport.h"

#include "core/documentsourceinternal_p.h"
#include "feedjson.h"
#include "support/feedrecord.h"
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>

#include <QJsonDocument>

#include <QByteArray>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

namespace {

QStringList readOnce(const QByteArray &bytes, const QString &url,
    Orvelle::DocumentSource::Options options, bool throughDom)
{
    Orvelle::FeedPtr feed;
    Orvelle::ErrorCode error = Orvelle::Success;
    {
        const Orvelle::DocumentSource source(bytes, url, options);
        if (throughDom)
            Orvelle::DocumentSourceInternal::readThroughDom(source);
        feed = Orvelle::parse(source, QString(), &error);
    }
    QStringList lines { u"error: "_s + QString::number(int(error)),
        u"format: "_s + Orvelle::formatName(feed) };
    lines += TestSupport::recordFeed(feed);
    if (feed) {
        const QByteArray json = QJsonDocument(Orvelle::Tool::feedToJson(feed)).toJson();
        for (const QByteArray &line : json.split('\n'))
            lines.append(u"json| "_s + QString::fromUtf8(line));
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The length picks the address and the mode, so every byte stays document.
    static const QString urls[]
        = { u"http://example.org/feeds/feed.xml"_s, QString(), u"file:///srv/feeds/deep/f.xml"_s };
    const QString url = urls[size % 3];
    // Recovery always reads the DOM, both ways: one input in eight is enough for it.
    const bool recover = (size / 3) % 8 == 7;
    const auto options
        = recover ? Orvelle::DocumentSource::Recover : Orvelle::DocumentSource::NoOptions;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList tree = readOnce(bytes, url, options, false);
    const QStringList dom = readOnce(bytes, url, options, true);
    const QString difference = TestSupport::firstDifference(tree, dom, u"tree"_s, u"dom "_s);
    if (!difference.isNull())
        FuzzSupport::fail(u"the tree and the DOM read these bytes apart"_s, difference);
    return 0;
}
