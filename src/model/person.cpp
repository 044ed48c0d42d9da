/*
 * Holds the behaviour shared by persons, namely the debug dump and equality, both built on the
 * virtual getters, and PersonImpl, a plain value that stores what its constructor was given.
 */
#include <Orvelle/model/person.h>

#include "core/dump_p.h"
#include <Orvelle/model/personimpl.h>

using namespace Qt::StringLiterals;

namespace Orvelle {

Person::~Person() = default;

QString Person::debugInfo() const
{
    QString info = Dump::begin("Person"_L1);
    Dump::line(info, "name"_L1, name());
    Dump::line(info, "uri"_L1, uri());
    Dump::line(info, "email"_L1, email());
    info += Dump::end("Person"_L1);
    return info;
}

bool Person::operator==(const Person &other) const
{
    // QString treats null and empty as equal, so a default-constructed PersonImpl equals one built
    // from three empty strings, although their isNull() differs.
    return name() == other.name() && email() == other.email() && uri() == other.uri();
}

PersonImpl::PersonImpl() : m_null(true) { }

PersonImpl::PersonImpl(const QString &name, const QString &uri, const QString &email)
    : m_null(false), m_name(name), m_uri(uri), m_email(email)
{
}

PersonImpl::~PersonImpl() = default;

bool PersonImpl::isNull() const
{
    return m_null;
}

QString PersonImpl::name() const
{
    return m_name;
}

QString PersonImpl::uri() const
{
    return m_uri;
}

QString PersonImpl::email() const
{
    return m_email;
}

} // namespace Orvelle
