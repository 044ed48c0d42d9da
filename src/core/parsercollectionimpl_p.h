#ifndef ORVELLE_CORE_PARSERCOLLECTIONIMPL_P_H
#define ORVELLE_CORE_PARSERCOLLECTIONIMPL_P_H

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>

#include <QDomDocument>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QSet>

namespace Orvelle {

template<class T>
class ParserCollectionImpl : public ParserCollection<T>
{
public:
    ParserCollectionImpl() = default;
    ParserCollectionImpl(const ParserCollectionImpl &) = delete;
    ParserCollectionImpl &operator=(const ParserCollectionImpl &) = delete;

    ~ParserCollectionImpl() override
    {
        qDeleteAll(parsers);
        // A mapper may be stored under several names: delete each once.
        const QList<Mapper<T> *> stored = mappers.values();
        const QSet<Mapper<T> *> unique(stored.cbegin(), stored.cend());
        qDeleteAll(unique);
    }

    QSharedPointer<T> parse(const DocumentSource &source, const QString &formatName) override
    {
        lastErrorCode = Success;
        if (!formatName.isNull()) {
            AbstractParser *preferred = parsers.value(formatName);
            if (preferred && preferred->accept(source))
                return parseWith(preferred, source, formatName);
        }
        for (AbstractParser *parser : std::as_const(parserList)) {
            if (parser->accept(source))
                return parseWith(parser, source, parser->format());
        }
        // JSON that no parser takes is well-formed, like XML in no known format.
        lastErrorCode = source.asDomDocument().isNull() && source.asJsonDocument().isNull()
            ? NotWellFormedXml
            : NoParserAccepted;
        return QSharedPointer<T>();
    }

    ErrorCode lastError() const override { return lastErrorCode; }

    bool registerParser(AbstractParser *parser, Mapper<T> *mapper) override
    {
        const QString format = parser->format();
        if (parsers.contains(format))
            return false;
        parsers.insert(format, parser);
        mappers.insert(format, mapper);
        parserList.append(parser);
        return true;
    }

    void changeMapper(const QString &format, Mapper<T> *mapper) override
    {
        mappers.insert(format, mapper);
    }

private:
    QSharedPointer<T> parseWith(AbstractParser *parser, const DocumentSource &source,
                                const QString &format)
    {
        const SpecificDocumentPtr document = parser->parse(source);
        if (!document || !document->isValid()) {
            lastErrorCode = InvalidDocument;
            return QSharedPointer<T>();
        }
        Mapper<T> *mapper = mappers.value(format);
        return mapper ? mapper->map(document) : QSharedPointer<T>();
    }

    QHash<QString, AbstractParser *> parsers; // owning
    QHash<QString, Mapper<T> *> mappers;      // owning
    QList<AbstractParser *> parserList;        // registration order, not owning
    ErrorCode lastErrorCode = Success;
};

} // namespace Orvelle

#endif
