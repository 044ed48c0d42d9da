/*
 * Reads an attachment's members out of the wrapped JSON object at each call, keeping no parsed
 * copy. The two numeric getters fold unusable values into 0, which debugInfo() relies on to leave
 * their lines out.
 */
#include <Orvelle/json/attachment.h>

#include "json/jsontools_p.h"
#include "core/dump_p.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Attachment::Attachment() = default;

Attachment::Attachment(const QJsonObject &object) : Object(object) { }

QString Attachment::url() const
{
    return stringMember("url"_L1);
}

QString Attachment::mimeType() const
{
    return stringMember("mime_type"_L1);
}

QString Attachment::title() const
{
    return stringMember("title"_L1);
}

qint64 Attachment::sizeInBytes() const
{
    const QJsonValue value = scalarMember(*this, "size_in_bytes"_L1);
    // toInteger() gives the default for fractions and for doubles beyond 64 bits.
    const qint64 size = value.isDouble() ? value.toInteger(0) : 0;
    // Zero stands for an unknown size, so -5, 1.5 and a quoted "100" give the same result as a
    // missing member.
    return size > 0 ? size : 0;
}

double Attachment::durationInSeconds() const
{
    const QJsonValue value = scalarMember(*this, "duration_in_seconds"_L1);
    const double duration = value.isDouble() ? value.toDouble() : 0.0;
    // Fractions are kept here, unlike in sizeInBytes(): 90.5 stays 90.5.
    return std::isfinite(duration) && duration > 0 ? duration : 0.0;
}

QString Attachment::debugInfo() const
{
    QString info = Dump::header("Attachment"_L1);
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "mime_type"_L1, mimeType());
    Dump::line(info, "title"_L1, title());
    if (const qint64 size = sizeInBytes())
        Dump::line(info, "size_in_bytes"_L1, QString::number(size));
    // FloatingPointShortest writes the fewest digits that read back as the same double, so 0.1
    // prints as "0.1".
    if (const double duration = durationInSeconds())
        Dump::line(info, "duration_in_seconds"_L1,
            QString::number(duration, 'f', QLocale::FloatingPointShortest));
    info += Dump::trailer("Attachment"_L1);
    return info;
}

} // namespace Orvelle::JSON
