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

    bool isNull() const override;
    QString name() const override;
    QString uri() const override;
    QString email() const override;

private:
    bool m_null;
    QString m_name;
    QString m_uri;
    QString m_email;
};

} // namespace Orvelle

#endif
