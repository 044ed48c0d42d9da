#include "rss2/parser_p.h"

#include <Orvelle/core/documentsource.h>
#include "rss2/document_p.h"

#include <QDomDocument>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    const QDomDocument dom = source.asDomDocument();
    if (dom.isNull())
        return false;
    // The version attribute is never read: 0.90 to 2.0 share one model.
    return dom.namedItem(u"rss"_s).isElement();
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    return SpecificDocumentPtr(new Document(Document::fromDomDocument(source.asDomDocument())));
}

QString Parser::format() const
{
    return u"rss2"_s;
}

} // namespace Orvelle::RSS2
