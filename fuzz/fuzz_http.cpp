// The HTTP/1.1 answer reader of the retriever's own connection, over arbitrary server bytes.
#include "fuzzsupport.h"

#include "network/httpexchange_p.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte cuts the rest into pieces of that size (0: one piece), as reads would.
    const qsizetype piece = data[0] ? qsizetype(data[0]) : qsizetype(size);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    Orvelle::HttpResponseParser parser;
    int heads = 0;
    int ends = 0;
    qsizetype body = 0;
    parser.onHead = [&](const Orvelle::HttpHead &head) {
        if (++heads > 1 || body > 0 || ends > 0)
            FuzzSupport::fail(u"a head after the head, the body or the end"_s);
        if (head.status < 200 && head.status != 101)
            FuzzSupport::fail(u"an interim head reported"_s, QString::number(head.status));
    };
    parser.onData = [&](const QByteArray &part) {
        if (heads != 1 || ends > 0)
            FuzzSupport::fail(u"body bytes without a head or after the end"_s);
        body += part.size();
        // A size cap as the retriever keeps one: a gzip bomb stops here.
        if (body > 4 * 1024 * 1024)
            parser.stop();
    };
    parser.onEnd = [&] {
        if (++ends > 1 || heads != 1)
            FuzzSupport::fail(u"an end twice or without a head"_s);
    };
    parser.onError = [&](int) {
        if (++ends > 1)
            FuzzSupport::fail(u"an error after the end"_s);
    };
    for (qsizetype at = 0; at < bytes.size() && !parser.isStopped(); at += piece)
        parser.feed(bytes.mid(at, piece));
    if (!parser.isStopped())
        parser.close();
    if (ends != 1 && body <= 4 * 1024 * 1024)
        FuzzSupport::fail(u"a closed answer that neither ended nor failed"_s);
    return 0;
}
