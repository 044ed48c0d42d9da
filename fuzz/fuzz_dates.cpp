// The date readers and the dump's date writer over arbitrary text.
#include "fuzzsupport.h"

#include <Orvelle/core/tools.h>

#include <QString>

#include <cstring>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzSupport::textFromBytes(data, size);
    const unsigned int iso = Orvelle::parseISODate(text);
    const unsigned int rfc = Orvelle::parseRFCDate(text);
    // A reader returns 0 when it finds no date, so the preferred reader's value wins unless it is
    // 0 and the other's is used then. With rfc 0 and iso 86400, both calls must give 86400; the
    // order matters only when both readers succeed.
    if (Orvelle::parseDate(text, Orvelle::RFCDate) != (rfc ? rfc : iso))
        FuzzSupport::fail(u"parseDate(RFCDate) is not RFC then ISO"_s, text);
    if (Orvelle::parseDate(text, Orvelle::ISODate) != (iso ? iso : rfc))
        FuzzSupport::fail(u"parseDate(ISODate) is not ISO then RFC"_s, text);
    for (const unsigned int stamp : { iso, rfc }) {
        const QString written = Orvelle::dateTimeToString(stamp);
        if (written.isNull() != (stamp == 0))
            FuzzSupport::fail(u"dateTimeToString null for a date, or not for 0"_s, text);
    }
    if (size >= 4) {
        unsigned int raw;
        // Copied rather than cast, because the input need not be aligned for an unsigned int. The
        // raw number reaches stamps that random text would rarely spell out.
        std::memcpy(&raw, data, sizeof raw);
        if (Orvelle::dateTimeToString(raw).isNull() != (raw == 0))
            FuzzSupport::fail(u"dateTimeToString null for a date, or not for 0"_s);
        // Zero is left out because it is written as a null string. Little-endian bytes 80 51 01 00
        // make 86400, whose written form must read back as 86400.
        if (raw != 0 && Orvelle::parseRFCDate(Orvelle::dateTimeToString(raw)) != raw)
            FuzzSupport::fail(u"dateTimeToString does not read back"_s,
                              Orvelle::dateTimeToString(raw));
    }
    return 0;
}
