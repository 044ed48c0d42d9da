#include "rss2/textinput_p.h"

#include "core/dump_p.h"
#include "rss2/elements_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

TextInput::TextInput(const QDomElement &element)
    : ElementWrapper(element)
{
}

TextInput::TextInput(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString TextInput::title() const
{
    return childText(ElementRef::of(*this), QStringView(), u"title");
}

QString TextInput::name() const
{
    return childText(ElementRef::of(*this), QStringView(), u"name");
}

QString TextInput::description() const
{
    return childText(ElementRef::of(*this), QStringView(), u"description");
}

QString TextInput::link() const
{
    return childText(ElementRef::of(*this), QStringView(), u"link");
}

QString TextInput::debugInfo() const
{
    QString info = Dump::header("TextInput"_L1);
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "name"_L1, name());
    info += Dump::trailer("TextInput"_L1);
    return info;
}

} // namespace Orvelle::RSS2
