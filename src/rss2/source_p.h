/*
 * Declares a read-only view of a source element; it adds no data to ElementWrapper, so the values
 * are read anew at each call.
 */
#ifndef ORVELLE_RSS2_SOURCE_P_H
#define ORVELLE_RSS2_SOURCE_P_H

#include <Orvelle/core/elementwrapper.h>

#include <QString>

class QDomElement;

namespace Orvelle::RSS2 {

class Source : public ElementWrapper
{
public:
    explicit Source(const QDomElement &element);
    explicit Source(const ElementWrapper &element);

    QString source() const; ///< name of the originating channel
    QString url() const;

    QString debugInfo() const;
};

} // namespace Orvelle::RSS2

#endif
