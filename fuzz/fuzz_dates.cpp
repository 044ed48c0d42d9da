// The date readers and the dump's date writer over arbitrary text.
#include "fuzzsupport.h"

#include <Orvelle/core/tools.h>

#include <QString>

#include <cstring>
#include <ctime>

using namespace Qt::StringLiterals;

// Checks the date functions against each other, since arbitrary text has no known right answer.
// Each input is read as text by both readers and by parseDate(), then its first eight bytes are
// also used as a number to test writing and reading back.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzSupport::textFromBytes(data, size);
    const time_t iso = Orvelle::parseISODate(text);
    const time_t rfc = Orvelle::parseRFCDate(text);
    // 0 stands for no date, so the conditional spells out the fallback: the RFC result if there is
    // one, else the ISO result.
    if (Orvelle::parseDate(text, Orvelle::RFCDate) != (rfc ? rfc : iso))
        FuzzSupport::fail(u"parseDate(RFCDate) is not RFC then ISO"_s, text);
    if (Orvelle::parseDate(text, Orvelle::ISODate) != (iso ? iso : rfc))
        FuzzSupport::fail(u"parseDate(ISODate) is not ISO then RFC"_s, text);
    for (const time_t stamp : { iso, rfc }) {
        const QString written = Orvelle::dateTimeToString(stamp);
        if (written.isNull() != (stamp == 0))
            FuzzSupport::fail(u"dateTimeToString null for a date, or not for 0"_s, text);
    }
    if (size >= 8) {
        // Any second of the years 1 to 9999, all of which the dump writes and the reader reads.
        constexpr qint64 first = -62135596800, last = 253402300799;
        quint64 bits;
        std::memcpy(&bits, data, sizeof bits);
        // The remainder is taken unsigned over 315537897600 seconds, so bits of 0 gives first and
        // the largest remainder gives last.
        const time_t raw = time_t(first + qint64(bits % quint64(last - first + 1)));
        if (Orvelle::dateTimeToString(raw).isNull() != (raw == 0))
            FuzzSupport::fail(u"dateTimeToString null for a date, or not for 0"_s);
        if (raw != 0 && Orvelle::parseRFCDate(Orvelle::dateTimeToString(raw)) != raw)
            FuzzSupport::fail(u"dateTimeToString does not read back"_s,
                              Orvelle::dateTimeToString(raw));
    }
    return 0;
}
