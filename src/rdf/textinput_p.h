#ifndef ORVELLE_RDF_TEXTINPUT_P_H
#define ORVELLE_RDF_TEXTINPUT_P_H

#include "rdf/resourcewrapper_p.h"

#include <QString>

namespace Orvelle::RDF {

/// The channel's text input (a search or submit form).
class TextInput : public ResourceWrapper
{
public:
    TextInput();
    explicit TextInput(ResourcePtr resource);
    ~TextInput() override;

    QString title() const;
    QString description() const;
    QString link() const;
    QString name() const;
    QString debugInfo() const;
};

} // namespace Orvelle::RDF

#endif
