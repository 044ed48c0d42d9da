#ifndef ORVELLE_CORE_DUMP_P_H
#define ORVELLE_CORE_DUMP_P_H

#include <QLatin1String>
#include <QString>

// The pieces every debugInfo() is built from. The formats differ in which values they leave out,
// and dumps already written and compared rely on each one's choice, so the caller states it.
namespace Orvelle::Dump {

enum Omit {
    OmitNull, // an absent value leaves no line; an empty one writes "##"
    OmitEmpty, // neither an absent nor an empty value leaves a line
    OmitNothing, // every value writes its line
};

// One "label: #value#" line.
inline void line(QString &out, QLatin1String label, const QString &value, Omit omit = OmitNull)
{
    if ((omit == OmitNull && value.isNull()) || (omit == OmitEmpty && value.isEmpty()))
        return;
    out += label;
    out += QLatin1String(": #");
    out += value;
    out += QLatin1String("#\n");
}

// The dump of a value, unless it is null.
template<typename Value>
void value(QString &out, const Value &value)
{
    if (!value.isNull())
        out += value.debugInfo();
}

// The dumps of a list of values (not pointers), one after another.
template<typename List>
void values(QString &out, const List &list)
{
    for (const auto &value : list)
        out += value.debugInfo();
}

// A format object's frames: "### Item: ###################\n" and "### Item end ################\n".
// The Atom entry document's rules are one '#' shorter.
inline QString header(QLatin1String className, int rule = 19)
{
    return QLatin1String("### ") + className + QLatin1String(": ") + QString(rule, QLatin1Char('#'))
            + QLatin1Char('\n');
}

inline QString trailer(QLatin1String className, int rule = 16)
{
    return QLatin1String("### ") + className + QLatin1String(" end ")
            + QString(rule, QLatin1Char('#')) + QLatin1Char('\n');
}

// An abstract object's frames: "# Feed begin ####...", padded with '#' to 35 characters.
inline QString frame(QLatin1String className, QLatin1String word)
{
    QString out = QLatin1String("# ") + className + QLatin1Char(' ') + word + QLatin1Char(' ');
    if (out.size() < 35)
        out += QString(35 - out.size(), QLatin1Char('#'));
    return out + QLatin1Char('\n');
}

inline QString begin(QLatin1String className)
{
    return frame(className, QLatin1String("begin"));
}

inline QString end(QLatin1String className)
{
    return frame(className, QLatin1String("end"));
}

} // namespace Orvelle::Dump

#endif
