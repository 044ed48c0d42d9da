#include <Orvelle/json/parser.h>

#include <Orvelle/core/documentsource.h>
#include <Orvelle/json/document.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    const QJsonDocument json = source.asJsonDocument();
    if (!json.isObject())
        return false;
    const QJsonValue version = json.object().value("version"_L1);
    return version.isString()
        && version.toString().startsWith("https://jsonfeed.org/version/"_L1);
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    if (!accept(source))
        return SpecificDocumentPtr(new Document());
    return SpecificDocumentPtr(new Document(source.asJsonDocument().object(), source.url()));
}

QString Parser::format() const
{
    return u"json"_s;
}

} // namespace Orvelle::JSON
