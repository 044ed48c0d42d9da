#ifndef ORVELLE_FUZZ_FUZZSUPPORT_H
#define ORVELLE_FUZZ_FUZZSUPPORT_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

// Warnings about refused documents would be most of the output and slow every run.
inline void silenceQt()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(msg));
            std::abort();
        }
    });
}

// A broken promise is a finding like a crash: stop here so the input is kept.
[[noreturn]] inline void fail(const QString &what, const QString &detail = QString())
{
    std::fprintf(stderr, "broken promise: %s\n%s\n", qPrintable(what), qPrintable(detail));
    std::abort();
}

// The first byte picks how the rest becomes text: as UTF-8, as Latin-1, or as raw UTF-16 code
// units, which reaches lone surrogates and other text no decoder would produce.
inline QString textFromBytes(const uint8_t *data, size_t size)
{
    if (size == 0)
        return QString();
    const auto *rest = reinterpret_cast<const char *>(data + 1);
    const auto n = qsizetype(size - 1);
    switch (data[0] % 3) {
    case 0:
        return QString::fromUtf8(rest, n);
    case 1:
        return QString::fromLatin1(rest, n);
    default: {
        QString text(n / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < n / 2; ++i)
            text[i] = QChar(char16_t(uchar(rest[2 * i]) | uchar(rest[2 * i + 1]) << 8));
        return text;
    }
    }
}

} // namespace FuzzSupport

#endif
