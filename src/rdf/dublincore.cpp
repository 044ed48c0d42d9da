/*
 * Reads the Dublin Core terms of one RDF resource. Each getter takes its property node from the
 * shared DublinCoreVocab and hands it to the lookup inherited from ResourceWrapper, so this class
 * adds no state of its own. Text is passed on as found, while the date is parsed into seconds.
 */
#include "rdf/dublincore_p.h"

#include "core/dump_p.h"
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

// Document::dublinCore() comes this way, casting itself to ResourceWrapper so that this overload
// is chosen.
DublinCore::DublinCore(const ResourceWrapper &wrapper)
    : ResourceWrapper(wrapper)
{
}

DublinCore::~DublinCore() = default;

// Like the other text getters, this skips the normalize() step that Document::title() applies, so
// callers must clean up the text themselves if they need to.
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

// Takes the trimmed value, so that line breaks or spaces around the date in the XML do not reach
// the parser.
time_t DublinCore::date() const
{
    return parseDate(trimmedValue(DublinCoreVocab::self()->date()), ISODate);
}

QStringList DublinCore::stringValues(const PropertyPtr &property) const
{
    return stringValueList(property);
}

// Use this rather than contributor() when a resource may name several people, since that one
// returns a single string.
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
    // No header or trailer is added, because Document::debugInfo() places these lines inside its
    // own block. The dc: prefix keeps them apart from the channel's own title and description.
    QString info;
    Dump::line(info, "dc:contributor"_L1, contributor());
    Dump::line(info, "dc:coverage"_L1, coverage());
    Dump::line(info, "dc:creator"_L1, creator());
    // Prints the parsed time, not the text of the element, so the dump shows what date() made of
    // it.
    Dump::line(info, "dc:date"_L1, dateTimeToString(date()));
    Dump::line(info, "dc:description"_L1, description());
    Dump::line(info, "dc:format"_L1, format());
    Dump::line(info, "dc:identifier"_L1, identifier());
    Dump::line(info, "dc:language"_L1, language());
    Dump::line(info, "dc:publisher"_L1, publisher());
    Dump::line(info, "dc:relation"_L1, relation());
    Dump::line(info, "dc:rights"_L1, rights());
    Dump::line(info, "dc:source"_L1, source());
    Dump::line(info, "dc:subject"_L1, subject());
    Dump::line(info, "dc:title"_L1, title());
    Dump::line(info, "dc:type"_L1, type());
    return info;
}

} // namespace Orvelle::RDF
