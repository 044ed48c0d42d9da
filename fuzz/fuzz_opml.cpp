// The OPML reader over arbitrary bytes, and the writer over whatever it reads.
#include "fuzzsupport.h"

#include <Orvelle/opml/document.h>

#include <QByteArray>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

// FuzzSupport::fail() never returns, so each check below can rely on the ones before it: feeds()
// is walked only for a document that was read without error. A refusal with a message is an
// ordinary outcome and ends the round.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Orvelle::Opml::ReadError error;
    const Orvelle::Opml::Document document = Orvelle::Opml::Document::read(bytes, &error);
    if (error.code != Orvelle::Opml::ErrorCode::NoError) {
        if (error.message.isEmpty())
            FuzzSupport::fail(u"a refusal without a message"_s);
        return 0;
    }
    for (const Orvelle::Opml::Outline &feed : document.feeds()) {
        if (!feed.isFeed())
            FuzzSupport::fail(u"feeds() holds an outline that is no feed"_s, feed.text());
    }
    // What the writer writes reads back, and writing that again changes nothing.
    const QByteArray written = document.toOpml();
    // `error` still holds NoError from the first read here, so a failure seen below belongs to
    // this second read.
    const Orvelle::Opml::Document again = Orvelle::Opml::Document::read(written, &error);
    if (error.code != Orvelle::Opml::ErrorCode::NoError)
        FuzzSupport::fail(u"the written document does not read back"_s,
            error.message + u'\n' + QString::fromUtf8(written));
    // Only the two written forms are compared, never the input, which may be laid out differently
    // from what the writer produces.
    if (again.toOpml() != written)
        FuzzSupport::fail(u"writing twice gives two documents"_s, QString::fromUtf8(written));
    return 0;
}
