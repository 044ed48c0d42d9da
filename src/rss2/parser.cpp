#include "rss2/parser_p.h"

#include <Orvelle/core/documentsource.h>
#include "core/documentsourceinternal_p.h"
#include "rss2/document_p.h"

#include <QDomDocument>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    // A document of another format is told apart without building its tree. The tree's
    // lookup by name takes an element's local name as well as its qualified one.
    const std::optional<RootElement> root = DocumentSourceInternal::rootElement(source);
    if (root && root->localName != u"rss" && root->qualifiedName != u"rss")
        return false;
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
