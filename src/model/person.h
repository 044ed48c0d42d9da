#ifndef ORVELLE_MODEL_PERSON_H
#define ORVELLE_MODEL_PERSON_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Person;
using PersonPtr = QSharedPointer<Person>;

/// A person (an author or contributor), whatever the format. Absent fields are null strings.
class ORVELLE_EXPORT Person
{
public:
    virtual ~Person();

    /// True for a person the document does not have.
    virtual bool isNull() const = 0;
    /// The person's name; null when absent.
    virtual QString name() const = 0;
    /// The person's web address; null when absent (always for a person written as free text).
    virtual QString uri() const = 0;
    /// The person's e-mail address; null when absent.
    virtual QString email() const = 0;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    virtual QString debugInfo() const;
    /// Equal name, e-mail and uri, case-sensitive; the null flag is not compared.
    virtual bool operator==(const Person &other) const;
};

} // namespace Orvelle

#endif
