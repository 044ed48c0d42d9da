#ifndef ORVELLE_MODEL_PERSON_H
#define ORVELLE_MODEL_PERSON_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Person;
using PersonPtr = QSharedPointer<Person>;

class ORVELLE_EXPORT Person
{
public:
    virtual ~Person();

    virtual bool isNull() const = 0;
    virtual QString name() const = 0;
    virtual QString uri() const = 0;
    virtual QString email() const = 0;

    virtual QString debugInfo() const;
    /// Equal name, e-mail and uri, case-sensitive; the null flag is not compared.
    virtual bool operator==(const Person &other) const;
};

} // namespace Orvelle

#endif
