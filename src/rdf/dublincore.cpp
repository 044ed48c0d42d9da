#include "rdf/dublincore_p.h"

#include <Orvelle/core/tools.h>
#include "rdf/dublincorevocab_p.h"
#include "rdf/resource_p.h"
#include "rdf/statement_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

DublinCore::DublinCore(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

DublinCore::~DublinCore() = default;

QString DublinCore::contributor() const
{
    return stringValue(DublinCoreVocab::self()->contributor());
}

QString DublinCore::coverage() const
{
    return stringValue(DublinCoreVocab::self()->coverage());
}

QString DublinCore::creator() const
{
    return stringValue(DublinCoreVocab::self()->creator());
}

QString DublinCore::description() const
{
    return stringValue(DublinCoreVocab::self()->description());
}

QString DublinCore::format() const
{
    return stringValue(DublinCoreVocab::self()->format());
}

QString DublinCore::identifier() const
{
    return stringValue(DublinCoreVocab::self()->identifier());
}

QString DublinCore::language() const
{
    return stringValue(DublinCoreVocab::self()->language());
}

QString DublinCore::publisher() const
{
    return stringValue(DublinCoreVocab::self()->publisher());
}

QString DublinCore::relation() const
{
    return stringValue(DublinCoreVocab::self()->relation());
}

QString DublinCore::rights() const
{
    return stringValue(DublinCoreVocab::self()->rights());
}

QString DublinCore::source() const
{
    return stringValue(DublinCoreVocab::self()->source());
}

QString DublinCore::subject() const
{
    return stringValue(DublinCoreVocab::self()->subject());
}

QString DublinCore::title() const
{
    return stringValue(DublinCoreVocab::self()->title());
}

QString DublinCore::type() const
{
    return stringValue(DublinCoreVocab::self()->type());
}

unsigned int DublinCore::date() const
{
    return parseDate(trimmedValue(DublinCoreVocab::self()->date()), ISODate);
}

QStringList DublinCore::stringValues(const PropertyPtr &property) const
{
    QStringList values;
    const QList<StatementPtr> statements = resource()->properties(property);
    for (const StatementPtr &statement : statements) {
        const QString value = statement->asString();
        if (!value.isNull())
            values.append(value);
    }
    return values;
}

QStringList DublinCore::contributors() const
{
    return stringValues(DublinCoreVocab::self()->contributor());
}

QStringList DublinCore::creators() const
{
    return stringValues(DublinCoreVocab::self()->creator());
}

QString DublinCore::debugInfo() const
{
    QString info;
    const auto line = [&info](const QString &format, const QString &value) {
        if (!value.isNull())
            info += format.arg(value);
    };
    line(u"dc:contributor: #%1#\n"_s, contributor());
    line(u"dc:coverage: #%1#\n"_s, coverage());
    line(u"dc:creator: #%1#\n"_s, creator());
    line(u"dc:date: #%1#\n"_s, dateTimeToString(date()));
    line(u"dc:description: #%1#\n"_s, description());
    line(u"dc:format: #%1#\n"_s, format());
    line(u"dc:identifier: #%1#\n"_s, identifier());
    line(u"dc:language: #%1#\n"_s, language());
    line(u"dc:publisher: #%1#\n"_s, publisher());
    line(u"dc:relation: #%1#\n"_s, relation());
    line(u"dc:rights: #%1#\n"_s, rights());
    line(u"dc:source: #%1#\n"_s, source());
    line(u"dc:subject: #%1#\n"_s, subject());
    line(u"dc:title: #%1#\n"_s, title());
    line(u"dc:type: #%1#\n"_s, type());
    return info;
}

} // namespace Orvelle::RDF
