#ifndef ORVELLE_MAPPER_ENCLOSUREATOMIMPL_P_H
#define ORVELLE_MAPPER_ENCLOSUREATOMIMPL_P_H

#include <Orvelle/atom/link.h>
#include <Orvelle/model/enclosure.h>

namespace Orvelle {

class EnclosureAtomImpl : public Enclosure
{
public:
    explicit EnclosureAtomImpl(const Atom::Link &link);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    qint64 length() const override;
    uint duration() const override;

private:
    Atom::Link m_link;
};

} // namespace Orvelle

#endif
