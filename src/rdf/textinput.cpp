/*
 * Reads the text input's fields from the wrapped resource, using the RSS 1.0 terms of RSSVocab as
 * keys. Nothing is cached here, so each call looks its value up again.
 */
#include "rdf/textinput_p.h"

#include "core/dump_p.h"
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

// The link goes through trimmedValue(), whereas the other three fields use stringValue().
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
    // OmitNothing is passed for all four fields, unlike the dumps that use the default of
    // Dump::line().
    QString info = Dump::header("TextInput"_L1);
    Dump::line(info, "title"_L1, title(), Dump::OmitNothing);
    Dump::line(info, "link"_L1, link(), Dump::OmitNothing);
    Dump::line(info, "description"_L1, description(), Dump::OmitNothing);
    Dump::line(info, "name"_L1, name(), Dump::OmitNothing);
    info += Dump::trailer("TextInput"_L1);
    return info;
}

} // namespace Orvelle::RDF
