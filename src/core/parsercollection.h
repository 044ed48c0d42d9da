#ifndef ORVELLE_CORE_PARSERCOLLECTION_H
#define ORVELLE_CORE_PARSERCOLLECTION_H

#include <Orvelle/core/abstractparser.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/mapper.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class DocumentSource;

/// A registry of format parsers, each with the mapper for its documents.
template<class T>
class ParserCollection
{
public:
    virtual ~ParserCollection() = default;
    /// The preferred format is tried first when it accepts; a null name means no preference.
    virtual QSharedPointer<T> parse(const DocumentSource &source, const QString &formatName) = 0;
    /// The outcome of the last parse() to finish, on whichever thread; exact only while one thread
    /// parses (the overload of parse() taking an ErrorCode pointer is exact on any).
    virtual ErrorCode lastError() const = 0;
    /// False, keeping nothing, when a parser of that format is registered already;
    /// on success the collection owns both objects. In the library's collection this and
    /// changeMapper() may run while other threads parse.
    virtual bool registerParser(AbstractParser *parser, Mapper<T> *mapper) = 0;
    /// The replaced mapper is not deleted; the collection owns the new one.
    virtual void changeMapper(const QString &format, Mapper<T> *mapper) = 0;
    /// parse(), and the outcome of this very call in *error (when error is not null). The
    /// default reads lastError() afterwards, which is exact only while one thread parses;
    /// the library's collection overrides it with a code that is exact on any thread.
    virtual QSharedPointer<T> parse(const DocumentSource &source, const QString &formatName,
                                    ErrorCode *error)
    {
        QSharedPointer<T> result = parse(source, formatName);
        if (error)
            *error = lastError();
        return result;
    }
};

} // namespace Orvelle

#endif
