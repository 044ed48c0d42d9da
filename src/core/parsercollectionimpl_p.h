#ifndef ORVELLE_CORE_PARSERCOLLECTIONIMPL_P_H
#define ORVELLE_CORE_PARSERCOLLECTIONIMPL_P_H

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include "core/documentsourceinternal_p.h"

#include <QDomDocument>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QSet>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvelle {

// Parses take no lock: they read an immutable snapshot of the tables through one atomic
// pointer. A registration builds a new snapshot under a mutex and publishes it. Old snapshots
// stay until the collection is deleted, because a parse that started before the change may
// still be reading one; registrations are few, so this costs next to nothing.
template<class T>
class ParserCollectionImpl : public ParserCollection<T>
{
public:
    ParserCollectionImpl() { publish(std::make_unique<Tables>()); }
    ParserCollectionImpl(const ParserCollectionImpl &) = delete;
    ParserCollectionImpl &operator=(const ParserCollectionImpl &) = delete;

    ~ParserCollectionImpl() override
    {
        const Tables *tables = current.load(std::memory_order_acquire);
        qDeleteAll(tables->parsers);
        // A mapper may be stored under several names: delete each once.
        const QList<Mapper<T> *> stored = tables->mappers.values();
        const QSet<Mapper<T> *> unique(stored.cbegin(), stored.cend());
        qDeleteAll(unique);
    }

    QSharedPointer<T> parse(const DocumentSource &source, const QString &formatName) override
    {
        return parse(source, formatName, nullptr);
    }

    QSharedPointer<T> parse(const DocumentSource &source, const QString &formatName,
                            ErrorCode *error) override
    {
        ErrorCode code = Success;
        QSharedPointer<T> result = parseSnapshot(source, formatName, &code);
        // One store at the end: readers of lastError() never see this call's Success before
        // it has failed.
        lastErrorCode.store(code, std::memory_order_relaxed);
        if (error)
            *error = code;
        return result;
    }

    ErrorCode lastError() const override
    {
        return lastErrorCode.load(std::memory_order_relaxed);
    }

    bool registerParser(AbstractParser *parser, Mapper<T> *mapper) override
    {
        const QString format = parser->format();
        const std::lock_guard<std::mutex> lock(writing);
        const Tables *tables = current.load(std::memory_order_relaxed);
        if (tables->parsers.contains(format))
            return false;
        auto next = std::make_unique<Tables>(*tables);
        next->parsers.insert(format, parser);
        next->mappers.insert(format, mapper);
        next->parserList.append(parser);
        publish(std::move(next));
        return true;
    }

    void changeMapper(const QString &format, Mapper<T> *mapper) override
    {
        const std::lock_guard<std::mutex> lock(writing);
        auto next = std::make_unique<Tables>(*current.load(std::memory_order_relaxed));
        next->mappers.insert(format, mapper);
        publish(std::move(next));
    }

private:
    struct Tables
    {
        QHash<QString, AbstractParser *> parsers; // owning
        QHash<QString, Mapper<T> *> mappers;      // owning
        QList<AbstractParser *> parserList;        // registration order, not owning
    };

    QSharedPointer<T> parseSnapshot(const DocumentSource &source, const QString &formatName,
                                    ErrorCode *code) const
    {
        const Tables &tables = *current.load(std::memory_order_acquire);
        if (!formatName.isNull()) {
            AbstractParser *preferred = tables.parsers.value(formatName);
            if (preferred && preferred->accept(source))
                return parseWith(tables, preferred, source, formatName, code);
        }
        for (AbstractParser *parser : tables.parserList) {
            if (parser->accept(source))
                return parseWith(tables, parser, source, parser->format(), code);
        }
        // JSON that no parser takes is well-formed, like XML in no known format.
        *code = !DocumentSourceInternal::isWellFormedXml(source) && !DocumentSourceInternal::isWellFormedJson(source)
            ? NotWellFormedXml
            : NoParserAccepted;
        return QSharedPointer<T>();
    }

    static QSharedPointer<T> parseWith(const Tables &tables, AbstractParser *parser,
                                       const DocumentSource &source, const QString &format,
                                       ErrorCode *code)
    {
        const SpecificDocumentPtr document = parser->parse(source);
        if (!document || !document->isValid()) {
            // A parser may accept XML by its document element alone and find the bytes broken
            // only as it reads them.
            *code = DocumentSourceInternal::rootElement(source) && source.asDomDocument().isNull()
                ? NotWellFormedXml
                : InvalidDocument;
            return QSharedPointer<T>();
        }
        Mapper<T> *mapper = tables.mappers.value(format);
        return mapper ? mapper->map(document) : QSharedPointer<T>();
    }

    // Called with `writing` held, or from the constructor.
    void publish(std::unique_ptr<Tables> tables)
    {
        current.store(tables.get(), std::memory_order_release);
        snapshots.push_back(std::move(tables));
    }

    std::atomic<const Tables *> current { nullptr };
    std::vector<std::unique_ptr<const Tables>> snapshots; // every one published, for readers
    std::mutex writing;
    std::atomic<ErrorCode> lastErrorCode { Success };
};

} // namespace Orvelle

#endif
