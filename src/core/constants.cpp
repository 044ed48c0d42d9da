/*
 * Supplies namespace URIs as literals that are compared as plain text, so a changed slash, # or
 * letter case stops elements from matching.
 */
#include <Orvelle/core/constants.h>

using namespace Qt::StringLiterals;

namespace Orvelle {

QString xmlNamespace()
{
    return u"http://www.w3.org/XML/1998/namespace"_s;
}

QString xhtmlNamespace()
{
    return u"http://www.w3.org/1999/xhtml"_s;
}

QString contentNameSpace()
{
    return u"http://purl.org/rss/1.0/modules/content/"_s;
}

QString dublinCoreNamespace()
{
    // The final slash counts: propertiesByName() joins URI and local name without a separator,
    // giving title a key that ends in 1.1/title.
    return u"http://purl.org/dc/elements/1.1/"_s;
}

QString itunesNamespace()
{
    return u"http://www.itunes.com/dtds/podcast-1.0.dtd"_s;
}

QString commentApiNamespace()
{
    return u"http://wellformedweb.org/CommentAPI/"_s;
}

QString slashNamespace()
{
    return u"http://purl.org/rss/1.0/modules/slash/"_s;
}

namespace Atom {

QString atom1Namespace()
{
    return u"http://www.w3.org/2005/Atom"_s;
}

QString atom0_3Namespace()
{
    return u"http://purl.org/atom/ns#"_s;
}

} // namespace Atom

} // namespace Orvelle
