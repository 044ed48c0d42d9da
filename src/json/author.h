#ifndef ORVELLE_JSON_AUTHOR_H
#define ORVELLE_JSON_AUTHOR_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/json/object.h>

#include <QString>

namespace Orvelle::JSON {

/// An author of a feed or an item; each member may be absent.
class ORVELLE_EXPORT Author : public Object
{
public:
    Author();
    /// Wraps an author object.
    explicit Author(const QJsonObject &object);

    /// The name member; null when absent.
    QString name() const;
    /// The url member (a site or a mailto: address), as written; null when absent.
    QString url() const;
    /// The avatar member (an image URL), as written; null when absent.
    QString avatar() const;

    /// A readable dump of every member, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
