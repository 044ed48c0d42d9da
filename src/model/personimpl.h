#ifndef ORVELLE_MODEL_PERSONIMPL_H
#define ORVELLE_MODEL_PERSONIMPL_H

#include <Orvelle/model/person.h>

namespace Orvelle {

/// A plain person value.
class ORVELLE_EXPORT PersonImpl : public Person
{
public:
    /// A null person.
    PersonImpl();
    /// Not null, even when all three are empty.
    PersonImpl(const QString &name, const QString &uri, const QString &email);
    ~PersonImpl() override;

    /// False unless default-constructed.
    bool isNull() const override;
    /// The name given at construction.
    QString name() const override;
    /// The uri given at construction.
    QString uri() const override;
    /// The e-mail address given at construction.
    QString email() const override;

private:
    bool m_null;
    QString m_name;
    QString m_uri;
    QString m_email;
};

} // namespace Orvelle

#endif
