/*
 * Recognises a JSON Feed by the prefix of its version string and wraps its root object in a
 * Document. Both steps prefer the source's parsed tree and turn to Qt's JSON document when there
 * is none.
 */
#include <Orvelle/json/parser.h>

#include <Orvelle/core/documentsource.h>
#include <Orvelle/json/document.h>
#include "core/documentsourceinternal_p.h"
#include "json/jsontools_p.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    if (const auto tree = DocumentSourceInternal::jsonTree(source)) {
        // An array at the root needs no test of its own, as find() gives NoNode for anything but
        // an object.
        const quint32 version = tree->find(Tree::Root, "version"_L1);
        return version != Tree::NoNode && tree->type(version) == Tree::String
            && tree->string(version).startsWith("https://jsonfeed.org/version/"_L1);
    }
    // Bytes too large for the tree are read the way Qt reads them.
    const QJsonDocument json = source.asJsonDocument();
    if (!json.isObject())
        return false;
    const QJsonValue version = json.object().value("version"_L1);
    return version.isString()
        && version.toString().startsWith("https://jsonfeed.org/version/"_L1);
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    // A refused source still yields a Document, a default-constructed one, not a null pointer.
    if (!accept(source))
        return SpecificDocumentPtr(new Document());
    if (const auto tree = DocumentSourceInternal::jsonTree(source))
        return SpecificDocumentPtr(new Document(ObjectAccess::document(tree, source.url())));
    // Without a tree, accept() has already checked that the root is an object.
    return SpecificDocumentPtr(new Document(source.asJsonDocument().object(), source.url()));
}

QString Parser::format() const
{
    return u"json"_s;
}

} // namespace Orvelle::JSON
