#include <Orvelle/atom/entrydocument.h>

#include <Orvelle/core/documentvisitor.h>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

EntryDocument::EntryDocument() = default;

EntryDocument::EntryDocument(const QDomElement &element)
    : ElementWrapper(element)
{
}

EntryDocument::~EntryDocument() = default;

Entry EntryDocument::entry() const
{
    return Entry(element());
}

bool EntryDocument::accept(DocumentVisitor *visitor)
{
    return visitor->visitAtomEntryDocument(this);
}

bool EntryDocument::isValid() const
{
    return !isNull();
}

QString EntryDocument::debugInfo() const
{
    QString info = u"### EntryDocument: ##################\n"_s;
    if (!isNull())
        info += entry().debugInfo();
    info += u"### EntryDocument end ###############\n"_s;
    return info;
}

} // namespace Orvelle::Atom
