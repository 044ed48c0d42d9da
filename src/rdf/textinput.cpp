#include "rdf/textinput_p.h"

#include "rdf/rssvocab_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

TextInput::TextInput() = default;

TextInput::TextInput(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

TextInput::~TextInput() = default;

QString TextInput::title() const
{
    return stringValue(RSSVocab::self()->title());
}

QString TextInput::description() const
{
    return stringValue(RSSVocab::self()->description());
}

QString TextInput::link() const
{
    return trimmedValue(RSSVocab::self()->link());
}

QString TextInput::name() const
{
    return stringValue(RSSVocab::self()->name());
}

QString TextInput::debugInfo() const
{
    QString info = u"### TextInput: ###################\n"_s;
    info += u"title: #"_s + title() + u"#\n"_s;
    info += u"link: #"_s + link() + u"#\n"_s;
    info += u"description: #"_s + description() + u"#\n"_s;
    info += u"name: #"_s + name() + u"#\n"_s;
    info += u"### TextInput end ################\n"_s;
    return info;
}

} // namespace Orvelle::RDF
