#ifndef ORVELLE_MODEL_DUMP_P_H
#define ORVELLE_MODEL_DUMP_P_H

#include <QString>

namespace Orvelle::Dump {

// "# Feed begin ######...": frames padded with '#' to 35 characters.
inline QString frame(const QString &className, const QString &word)
{
    QString line = QLatin1String("# ") + className + QLatin1Char(' ') + word + QLatin1Char(' ');
    if (line.size() < 35)
        line += QString(35 - line.size(), QLatin1Char('#'));
    return line + QLatin1Char('\n');
}

inline QString begin(const QString &className)
{
    return frame(className, QLatin1String("begin"));
}

inline QString end(const QString &className)
{
    return frame(className, QLatin1String("end"));
}

// Absent values are null strings and leave no line; empty ones are written.
inline QString value(const QString &label, const QString &value)
{
    if (value.isNull())
        return QString();
    return label + QLatin1String(": #") + value + QLatin1String("#\n");
}

} // namespace Orvelle::Dump

#endif
