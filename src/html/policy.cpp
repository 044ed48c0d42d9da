/*
 * Holds the rules that decide which HTML survives: fixed name lists that no policy can override,
 * and a built-in table that seeds the editable sets of a new policy. A default-constructed Policy
 * copies one shared record built on first use, and strict() then narrows its element set. Setters
 * that take name lists trim and lower-case them, because the lookups are exact matches on
 * lower-case strings. Refused names are filtered out as they are added, so code that reads the
 * record directly relies on its sets having been filled by the table or the setters.
 */
#include <Orvelle/html/policy.h>

#include "html/policy_p.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orvelle::Html {

namespace {

// The default policy, element by element: the attributes each may keep beyond lang, title and
// dir, which every element may keep.
struct ElementRule
{
    const char *element;
    const char *attributes; // space-separated
};

// An empty attribute list still allows the element; it just gets no entry of its own in the
// attribute map, and only the "*" entry applies to it.
constexpr ElementRule feedDefaultRules[] = {
    {"a", "href hreflang"},
    {"abbr", ""}, {"b", ""}, {"bdi", ""}, {"bdo", ""},
    {"blockquote", "cite"},
    {"br", ""}, {"caption", ""}, {"cite", ""}, {"code", ""},
    {"col", "span"}, {"colgroup", "span"},
    {"dd", ""},
    {"del", "cite datetime"},
    {"details", "open"}, {"dfn", ""}, {"div", ""}, {"dl", ""}, {"dt", ""}, {"em", ""},
    {"figcaption", ""}, {"figure", ""},
    {"h1", ""}, {"h2", ""}, {"h3", ""}, {"h4", ""}, {"h5", ""}, {"h6", ""},
    {"hr", ""}, {"i", ""},
    {"img", "src srcset alt width height"},
    {"ins", "cite datetime"},
    {"kbd", ""}, {"li", ""}, {"mark", ""},
    {"ol", "start reversed"},
    {"p", ""}, {"picture", ""}, {"pre", ""},
    {"q", "cite"},
    {"rp", ""}, {"rt", ""}, {"ruby", ""}, {"s", ""}, {"samp", ""}, {"small", ""},
    {"source", "src srcset type media"},
    {"span", ""}, {"strong", ""}, {"sub", ""}, {"summary", ""}, {"sup", ""},
    {"table", ""}, {"tbody", ""},
    {"td", "colspan rowspan headers"},
    {"tfoot", ""},
    {"th", "colspan rowspan headers"},
    {"thead", ""},
    {"time", "datetime"},
    {"tr", ""}, {"u", ""}, {"ul", ""}, {"var", ""}, {"wbr", ""},
    {"audio", "src poster controls loop muted preload width height"},
    {"video", "src poster controls loop muted preload width height"},
    {"track", "src kind srclang label default"},
};

constexpr const char *strictElements[] = {
    "a", "abbr", "b", "bdi", "bdo", "br", "cite", "code", "del", "dfn", "em", "i", "ins",
    "kbd", "mark", "q", "rp", "rt", "ruby", "s", "samp", "small", "span", "strong", "sub",
    "sup", "time", "u", "var", "wbr",
};

constexpr const char *defaultSchemes[] = {"http", "https", "mailto", "tel", "ftp", "magnet",
                                          "geo", "xmpp"};

// Empty parts are skipped, so "" gives an empty set and "cite datetime" gives two names.
QSet<QString> words(const char *text)
{
    QSet<QString> result;
    for (const QString &word : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts))
        result.insert(word);
    return result;
}

// Normalises names from callers: " IMG " and "img" become the single entry "img", and blank names
// vanish.
QSet<QString> lowered(const QStringList &names)
{
    QSet<QString> result;
    for (const QString &name : names) {
        const QString n = name.trimmed().toLower();
        if (!n.isEmpty())
            result.insert(n);
    }
    return result;
}

// QSet iterates in no defined order, so the getters sort to return the same list for the same set.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// Expects a lower-case name. iframe, svg and math are listed although a policy can admit them:
// this keeps them out of allowElements(), and the sanitiser decides on them before or apart from
// this check.
bool isDroppedWithContent(const QString &name)
{
    static const QSet<QString> names = words(
        "script style template noscript iframe object embed applet title textarea select xmp "
        "plaintext noembed noframes frame frameset input keygen param svg math");
    return names.contains(name);
}

// allowElements() filters with this, and the sanitiser depends on it: it tests
// isDroppedWithContent() and the policy's element set, not this list, so a form is unwrapped
// simply because it can't be in that set.
bool isNeverAllowed(const QString &name)
{
    // Forms and document-level elements keep their content; the rest the parser treats in
    // ways the sanitiser does not follow.
    static const QSet<QString> names = words(
        "form button option optgroup datalist output base meta link head html body marquee "
        "nobr menuitem image isindex");
    return isDroppedWithContent(name) || names.contains(name);
}

// Expects a lower-case name, since the comparisons are case-sensitive. The prefix tests cover
// whole families: "on" matches onclick and onload, "xmlns" also matches xmlns:xlink.
bool isForbiddenAttribute(const QString &name)
{
    return name.startsWith(u"on") || name == u"srcdoc" || name == u"style"
        || name.startsWith(u"xmlns");
}

// Both sanitising and URL resolution ask this. An allowed attribute that holds a URL but isn't
// listed here would be written without a scheme check, so extend the list before allowing a new
// one.
bool isUrlAttribute(const QString &name)
{
    static const QSet<QString> names = words("href src poster cite longdesc action background "
                                             "data formaction icon manifest usemap");
    return names.contains(name);
}

const PolicyPrivate &Policy::feedDefaultRecord()
{
    // Built once: every Policy() and every sanitize() without a policy copies it.
    static const PolicyPrivate record = [] {
        PolicyPrivate r;
        r.attributes.insert(u"*"_s, words("lang title dir"));
        for (const ElementRule &rule : feedDefaultRules) {
            const QString element = QString::fromLatin1(rule.element);
            r.elements.insert(element);
            const QSet<QString> attributes = words(rule.attributes);
            if (!attributes.isEmpty())
                r.attributes.insert(element, attributes);
        }
        for (const char *scheme : defaultSchemes)
            r.schemes.insert(QString::fromLatin1(scheme));
        // Has an effect only once setIframeHosts() has been given a host, since no iframe is kept
        // before that.
        r.iframeSandbox = u"allow-scripts allow-same-origin allow-presentation allow-popups"_s;
        return r;
    }();
    return record;
}

Policy::Policy()
    : d(new PolicyPrivate(feedDefaultRecord()))
{
}

// The Qt containers in the record share their data until one side writes, so the copy is cheap and
// later changes to one policy don't reach the other.
Policy::Policy(const Policy &other)
    : d(new PolicyPrivate(*other.d))
{
}

// Copies into the record this policy already owns. `d` is never null: every constructor allocates
// one, and the declared copy operations keep the compiler from adding a move that could empty it.
Policy &Policy::operator=(const Policy &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

// Defined here because destroying the unique_ptr needs the complete PolicyPrivate, which the
// public header only declares.
Policy::~Policy() = default;

Policy Policy::feedDefault()
{
    return Policy();
}

Policy Policy::strict()
{
    Policy p = feedDefault();
    // Only the elements are replaced. The attribute rules and schemes of the default stay, so
    // allowing "img" on a strict policy brings its src, srcset, alt, width and height along.
    p.d->elements.clear();
    for (const char *element : strictElements)
        p.d->elements.insert(QString::fromLatin1(element));
    return p;
}

void Policy::allowElements(const QStringList &names)
{
    for (const QString &name : lowered(names)) {
        if (!isNeverAllowed(name))
            d->elements.insert(name);
    }
}

// The element's attribute rules stay in the record, so allowing it again restores them.
void Policy::disallowElements(const QStringList &names)
{
    for (const QString &name : lowered(names))
        d->elements.remove(name);
}

QStringList Policy::allowedElements() const
{
    return sorted(d->elements);
}

bool Policy::allowsElement(const QString &name) const
{
    return d->elements.contains(name.toLower());
}

void Policy::allowAttributes(const QString &element, const QStringList &names)
{
    // Creates the entry when the element has none; "*" goes through unchanged and addresses the
    // shared list.
    QSet<QString> &set = d->attributes[element.trimmed().toLower()];
    for (const QString &name : lowered(names)) {
        if (!isForbiddenAttribute(name))
            set.insert(name);
    }
}

// Removing a name from one element doesn't hide it there while "*" still holds it: with the
// default policy, title stays allowed on "a" until it is removed from "*".
void Policy::disallowAttributes(const QString &element, const QStringList &names)
{
    const auto it = d->attributes.find(element.trimmed().toLower());
    if (it == d->attributes.end())
        return;
    for (const QString &name : lowered(names))
        it->remove(name);
}

bool Policy::allowsAttribute(const QString &element, const QString &name) const
{
    const QString n = name.toLower();
    // Checked first, so style is reported as not allowed even when CSS properties are set; the
    // sanitiser handles that attribute separately.
    if (isForbiddenAttribute(n))
        return false;
    const auto global = d->attributes.constFind(u"*"_s);
    if (global != d->attributes.cend() && global->contains(n))
        return true;
    const auto own = d->attributes.constFind(element.toLower());
    return own != d->attributes.cend() && own->contains(n);
}

void Policy::setUrlSchemes(const QStringList &schemes)
{
    // Lower-casing comes before the removals, so "JavaScript" is caught too: {"HTTPS",
    // "JavaScript"} leaves just "https".
    d->schemes = lowered(schemes);
    d->schemes.remove(u"javascript"_s);
    d->schemes.remove(u"vbscript"_s);
    d->schemes.remove(u"data"_s); // setDataImagesAllowed() is the only way to data: URLs
}

QStringList Policy::urlSchemes() const
{
    return sorted(d->schemes);
}

void Policy::setDataImagesAllowed(bool allowed)
{
    d->dataImages = allowed;
}

bool Policy::dataImagesAllowed() const
{
    return d->dataImages;
}

void Policy::setIframeHosts(const QStringList &hosts)
{
    // Entries are compared with the host part of the URL, which has no port, so an entry written
    // with a port matches nothing.
    d->iframeHosts = lowered(hosts);
}

QStringList Policy::iframeHosts() const
{
    return sorted(d->iframeHosts);
}

void Policy::setIframeSandbox(const QString &tokens)
{
    // Trims the ends and collapses runs of white space to one space. The sandbox attribute is
    // written even when this leaves no tokens.
    d->iframeSandbox = tokens.simplified();
}

QString Policy::iframeSandbox() const
{
    return d->iframeSandbox;
}

void Policy::setCssProperties(const QStringList &properties)
{
    d->cssProperties = lowered(properties);
}

QStringList Policy::cssProperties() const
{
    return sorted(d->cssProperties);
}

void Policy::setSvgAllowed(bool allowed)
{
    d->svg = allowed;
}

bool Policy::svgAllowed() const
{
    return d->svg;
}

void Policy::setMathMlAllowed(bool allowed)
{
    d->mathMl = allowed;
}

bool Policy::mathMlAllowed() const
{
    return d->mathMl;
}

} // namespace Orvelle::Html
