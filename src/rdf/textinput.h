#ifndef ORVELLE_RDF_TEXTINPUT_H
#define ORVELLE_RDF_TEXTINPUT_H

#include "rdf/resourcewrapper.h"

#include <QString>

namespace Orvelle::RDF {

/// The channel's text input (a search or submit form).
class ORVELLE_TESTS_EXPORT TextInput : public ResourceWrapper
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
