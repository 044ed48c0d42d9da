#ifndef ORVELLE_RSS2_TEXTINPUT_P_H
#define ORVELLE_RSS2_TEXTINPUT_P_H

#include <Orvelle/core/elementwrapper.h>

#include <QString>

class QDomElement;

namespace Orvelle::RSS2 {

class TextInput : public ElementWrapper
{
public:
    explicit TextInput(const QDomElement &element);
    explicit TextInput(const ElementWrapper &element);

    QString title() const;
    QString name() const;
    QString description() const;
    QString link() const;

    QString debugInfo() const;
};

} // namespace Orvelle::RSS2

#endif
