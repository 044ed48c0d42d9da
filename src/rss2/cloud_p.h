/*
 * Declares a wrapper over an RSS 2.0 cloud element: its accessors return the attributes as
 * strings, except for the port, which is parsed to a number.
 */
#ifndef ORVELLE_RSS2_CLOUD_P_H
#define ORVELLE_RSS2_CLOUD_P_H

#include <Orvelle/core/elementwrapper.h>

#include <QString>

class QDomElement;

namespace Orvelle::RSS2 {

class Cloud : public ElementWrapper
{
public:
    explicit Cloud(const QDomElement &element);
    explicit Cloud(const ElementWrapper &element);

    QString domain() const;
    int port() const; ///< -1 when missing or not a number
    QString path() const;
    QString registerProcedure() const;
    QString protocol() const;

    QString debugInfo() const;
};

} // namespace Orvelle::RSS2

#endif
