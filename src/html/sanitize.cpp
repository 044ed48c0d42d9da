// What is kept, and why the walk sometimes unwraps an allowed element: the result must parse back
// into the tree it was written from, or sanitising it again would give another string. So an
// element is written only where the HTML parser would put it again (a <div> never lands in an
// open <p>, a <td> only in a <tr>, an <a> never in another), SVG and MathML only where the
// parser puts them in their own namespace, and anything else goes out with its content
// unwrapped into the parent.
#include <Orvelle/html/sanitize.h>

#include "html/htmltree_p.h"
#include "html/policy_p.h"
#include "html/urls_p.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::Html {

namespace {

// Names are kept in the case they are written in, which matters for SVG names such as viewBox.
QSet<QString> nameSet(const char *names)
{
    QSet<QString> set;
    for (const QString &name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts))
        set.insert(name);
    return set;
}

// What the parser does with an HTML element, looked up once per element.
enum Trait : unsigned {
    Void = 1, // no content, no end tag
    ClosesParagraph = 2, // its start tag closes an open <p> in button scope
    Heading = 4,
    Special = 8, // the parser's "special" category, where the walk up for <li>, <dd>, <dt> stops
    ScopeBoundary = 16,
    TableContext = 32, // text in it is moved out in front of the table
    ImpliedEnd = 64, // closed by the start of an <rp> or <rt>
};

// Returns 0 for a name outside the table, so unknown elements count as plain inline content. It
// describes HTML elements only; callers must not ask for SVG or MathML names, some of which
// (title) also exist in HTML.
unsigned traitsOf(const QString &name)
{
    static const QHash<QString, unsigned> table = [] {
        QHash<QString, unsigned> t;
        const auto add = [&t](const char *names, unsigned trait) {
            for (const QString &name : nameSet(names))
                t[name] |= trait;
        };
        add("area base basefont bgsound br col embed frame hr img input keygen link meta param "
            "source track wbr", Void);
        add("address article aside blockquote center details dialog dir div dl fieldset "
            "figcaption figure footer header hgroup main menu nav ol p search section summary ul "
            "h1 h2 h3 h4 h5 h6 pre listing form plaintext table hr xmp li dd dt", ClosesParagraph);
        add("h1 h2 h3 h4 h5 h6", Heading);
        add("address applet area article aside base basefont bgsound blockquote body br button "
            "caption center col colgroup dd details dir div dl dt embed fieldset figcaption "
            "figure footer form frame frameset h1 h2 h3 h4 h5 h6 head header hgroup hr html "
            "iframe img input keygen li link listing main marquee menu meta nav noembed noframes "
            "noscript object ol p param plaintext pre script search section select source style "
            "summary table tbody td template textarea tfoot th thead title tr track ul wbr xmp",
            Special);
        add("applet caption html table td th marquee object template", ScopeBoundary);
        // td, th and caption are absent because text and ordinary elements may stand directly
        // inside them.
        add("table tbody thead tfoot tr colgroup", TableContext);
        add("dd dt li optgroup option p rb rp rt rtc", ImpliedEnd);
        return t;
    }();
    return table.value(name);
}

// Case-sensitive, relying on the parser's adjusted spelling. An SVG element not listed, such as
// script or foreignObject, is dropped together with its content rather than unwrapped.
bool isSvgElement(const QString &name)
{
    static const QSet<QString> names = nameSet(
        "svg g path circle ellipse line polyline polygon rect text tspan defs linearGradient "
        "radialGradient stop clipPath mask pattern marker symbol title desc");
    return names.contains(name);
}

// No href is listed, so no link or outside reference gets through by that name; values holding
// url( are checked again in writeForeignAttributes().
bool isSvgAttribute(const QString &name)
{
    static const QSet<QString> names = nameSet(
        "id viewBox width height x y x1 y1 x2 y2 cx cy r rx ry d points fill fill-opacity "
        "fill-rule stroke stroke-width stroke-opacity stroke-linecap stroke-linejoin "
        "stroke-dasharray stroke-dashoffset stroke-miterlimit opacity transform offset "
        "stop-color stop-opacity gradientUnits gradientTransform preserveAspectRatio font-size "
        "font-family font-weight font-style text-anchor dx dy clip-path clip-rule mask "
        "marker-start marker-mid marker-end markerWidth markerHeight refX refY orient "
        "patternUnits patternContentUnits visibility display color lang dir");
    return names.contains(name);
}

// annotation-xml is left out, so it goes with its whole content; annotation itself is kept.
bool isMathMlElement(const QString &name)
{
    static const QSet<QString> names = nameSet(
        "math mi mn mo ms mtext mspace mrow mfrac msqrt mroot mstyle merror mpadded mphantom "
        "mfenced menclose msub msup msubsup munder mover munderover mmultiscripts mprescripts "
        "none mtable mtr mtd mlabeledtr semantics annotation");
    return names.contains(name);
}

bool isMathMlAttribute(const QString &name)
{
    static const QSet<QString> names = nameSet(
        "mathvariant displaystyle scriptlevel display dir mathcolor mathbackground mathsize "
        "linethickness fence separator separators stretchy lspace rspace accent accentunder "
        "columnalign rowalign columnspan rowspan columnlines rowlines frame width height depth "
        "notation open close form largeop movablelimits symmetric minsize maxsize voffset "
        "numalign denomalign bevelled");
    return names.contains(name);
}

// Foreign elements whose children the parser reads as HTML: only text may go inside them.
bool isIntegrationPoint(const QString &name, NodeNamespace ns)
{
    if (ns == NodeNamespace::Svg)
        return name == u"title" || name == u"desc" || name == u"foreignObject";
    static const QSet<QString> names = nameSet("mi mo mn ms mtext annotation-xml");
    return ns == NodeNamespace::MathMl && names.contains(name);
}

bool isHtmlWhitespace(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f')
            return false;
    }
    return true;
}

// Code points the parser reads as U+FFFD when they are written raw, though a character
// reference gives them: written as U+FFFD here, so that the output reads back as written.
bool isReplacedWhenRaw(char32_t c)
{
    // The last test masks off the plane and the lowest bit, so it catches the final two code
    // points of every plane: U+FFFE and U+FFFF as well as U+1FFFE and U+1FFFF.
    return (c >= 0x1 && c <= 0x8) || c == 0xb || (c >= 0xe && c <= 0x1f) || (c >= 0x7f && c <= 0x9f)
        || (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe;
}

// A quick filter on single UTF-16 units. It flags every surrogate, because only the combined pair
// shows whether the code point must be replaced; appendEscaped() makes that decision. U+0000 isn't
// flagged, so it has to be gone before the text gets here.
bool needsEscape(char16_t c, bool attribute)
{
    if (c < 0x80)
        return c == u'&' || c == u'<' || c == u'>' || c == u'\r' || (attribute && c == u'"')
            || (c >= 0x1 && c <= 0x8) || c == 0xb || (c >= 0xe && c <= 0x1f) || c == 0x7f;
    return c <= 0xa0 || (c >= 0xd800 && c <= 0xdfff) || (c >= 0xfdd0 && c <= 0xfdef)
        || c >= 0xfffe;
}

// Copies unflagged stretches in one go and handles just the flagged characters one by one. For
// "a<b", the run "a" is copied at index 1, "&lt;" is added, run moves to 2, and the final append
// copies "b". The `continue` in each case goes on with the loop over the characters.
void appendEscaped(QString &out, const QString &text, bool attribute)
{
    const QChar *data = text.constData();
    const qsizetype n = text.size();
    qsizetype run = 0; // start of the characters still to be copied as they are
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (!needsEscape(c, attribute))
            continue;
        out.append(data + run, i - run);
        run = i + 1;
        switch (c) {
        case u'&': out += u"&amp;"; continue;
        case u'<': out += u"&lt;"; continue;
        case u'>': out += u"&gt;"; continue;
        case 0xa0: out += u"&nbsp;"; continue;
        case u'\r': out += u"&#13;"; continue; // the parser would read a raw one as a line feed
        case u'"': out += u"&quot;"; continue;
        default: break;
        }
        // A valid pair is judged as one code point and uses up two units, hence the extra step of
        // i. A surrogate without its partner falls to the next branch and becomes U+FFFD.
        if (QChar::isHighSurrogate(c) && i + 1 < n && data[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, data[i + 1].unicode());
            if (isReplacedWhenRaw(code)) {
                out += QChar(QChar::ReplacementCharacter);
            } else {
                out += data[i];
                out += data[i + 1];
            }
            ++i;
            run = i + 1;
        } else if (QChar::isSurrogate(c) || isReplacedWhenRaw(c)) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += data[i];
        }
    }
    out.append(data + run, n - run);
}

// Matches the media type at the start and requires ; or , right after it, so a longer type name
// that merely begins with one of these fails. SVG isn't in the list because it is a document
// rather than a raster image.
bool isDataImage(const QString &url)
{
    static const QRegularExpression pattern(
        u"^data:image/(png|gif|jpeg|jpg|pjpeg|webp|bmp|avif|x-icon|vnd\\.microsoft\\.icon)[;,]"_s,
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(url).hasMatch();
}

// Judges a copy that is lower-cased and stripped of white space and control characters, so "UR L
// (x)" is tested as "url(x)" and found. The caller writes the original value, not this probe.
bool isSafeCssValue(const QString &value)
{
    QString probe;
    probe.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() > 0x20 && !(c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            probe.append(c.toLower());
    }
    static const char *const forbidden[] = {"url(", "expression(", "@import", "/*", "*/", "\\",
                                            "<", ">", "javascript:", "vbscript:", "image(",
                                            "image-set(", "element(", "{", "}", "&", "@"};
    for (const char *token : forbidden) {
        if (probe.contains(QLatin1String(token)))
            return false;
    }
    // Unbalanced quotes or parentheses would run on into what follows.
    int parens = 0;
    // Holds the quote character that is open, or null outside a string. Parentheses inside a
    // string aren't counted.
    QChar quote;
    for (const QChar c : probe) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            // The depth may not fall below zero at any point, so ")(" is refused although its
            // counts match.
            ++parens;
        } else if (c == u')' && --parens < 0) {
            return false;
        }
    }
    return quote.isNull() && parens == 0;
}

// Turns the tree walk into output text. m_actions has one entry for each element being visited, so
// endElement() knows what startElement() decided; m_open has just the elements whose tags were
// written. Placement is judged against m_open, the tree as it will be read back, and not against
// the source tree. Holds a reference to the policy record, which must outlive this object.
class Sanitizer : public TreeVisitor
{
public:
    Sanitizer(const QUrl &base, const PolicyPrivate &policy, qsizetype inputSize)
        : m_base(base)
        , m_policy(policy)
        , m_global(policy.attributes.value(u"*"_s))
    {
        m_out.reserve(inputSize + inputSize / 8);
    }

    QString result() const { return m_out; }

    bool startElement(const TreeElement &element) override
    {
        const Action action = decide(element);
        // Pushed before any return, because endElement() also comes for skipped elements and pops
        // one entry each time.
        m_actions.push_back(action);
        switch (action) {
        case Action::Skip:
            return false;
        case Action::Unwrap:
            // Nothing goes onto m_open, so the children are judged against the nearest written
            // ancestor.
            return true;
        case Action::Write:
            writeStartTag(element);
            // Foreign elements get no traits, so an SVG title isn't taken for the HTML one.
            m_open.push_back({element.name, element.ns,
                              element.ns == NodeNamespace::Html ? traitsOf(element.name) : 0u});
            if (m_open.back().traits & Void) {
                // A void element has no end tag: its entry leaves m_open at once and the changed
                // action makes endElement() write nothing.
                m_actions.back() = Action::WriteVoid;
                m_open.pop_back();
                return false;
            }
            // Set after writeStartTag(), which clears the flag. It stays set across unwrapped or
            // skipped children, since they write nothing between the tag and the next text.
            m_preStart = element.ns == NodeNamespace::Html
                && (element.name == u"pre" || element.name == u"listing");
            // An iframe's children are text the parser never reads as markup.
            return element.name != u"iframe" || element.ns != NodeNamespace::Html;
        case Action::WriteVoid:
            break;
        }
        return false;
    }

    void endElement(const TreeElement &) override
    {
        const Action action = m_actions.back();
        m_actions.pop_back();
        // Just Write leaves an entry on m_open, so the back of that stack is this element.
        if (action != Action::Write)
            return;
        m_out += u"</";
        m_out += m_open.back().name;
        m_out += u'>';
        m_open.pop_back();
        m_preStart = false;
    }

    void text(const QString &text, bool whitespaceOnly) override
    {
        if (text.isEmpty())
            return;
        // In table structure only white space stays where it is written.
        if (!m_open.empty() && m_open.back().ns == NodeNamespace::Html
            && (m_open.back().traits & TableContext) && !whitespaceOnly && !isHtmlWhitespace(text))
            return;
        // If the tree's text starts with a line feed, a second one is written so that one
        // survives: "\nx" in a pre is written as two line feeds and x, and reads back as "\nx".
        if (m_preStart && text.startsWith(u'\n'))
            m_out += u'\n'; // the parser drops one line feed right after <pre>
        m_preStart = false;
        appendEscaped(m_out, text, false);
    }

private:
    enum class Action { Write, WriteVoid, Unwrap, Skip };
    struct Open
    {
        QString name;
        NodeNamespace ns;
        unsigned traits;
    };

    const Open *parent() const { return m_open.empty() ? nullptr : &m_open.back(); }

    // The order matters. Foreign elements come first, as the HTML lists don't apply to them;
    // iframe comes before isDroppedWithContent(), which lists it too and would refuse it even for
    // an allowed host.
    Action decide(const TreeElement &element) const
    {
        const Open *up = parent();
        if (element.ns != NodeNamespace::Html)
            return foreignAllowed(element, up) ? Action::Write : Action::Skip;
        if (up && up->ns != NodeNamespace::Html)
            return Action::Skip; // HTML inside SVG or MathML: the namespace would not survive
        if (element.name == u"iframe") // its text is no markup: kept whole or not at all
            return iframeSource(element).isNull() || !fitsHere(element.name) ? Action::Skip
                                                                             : Action::Write;
        if (isDroppedWithContent(element.name))
            return Action::Skip;
        if (!m_policy.elements.contains(element.name) || !fitsHere(element.name))
            return Action::Unwrap;
        return Action::Write;
    }

    bool foreignAllowed(const TreeElement &element, const Open *up) const
    {
        const bool svg = element.ns == NodeNamespace::Svg;
        if (svg ? !m_policy.svg : !m_policy.mathMl)
            return false;
        const QString root = svg ? u"svg"_s : u"math"_s;
        if (element.name == root) {
            // The root may start at the top level or inside HTML, but not directly in table
            // structure, where the parser would move it, nor inside another foreign element.
            return !up || (up->ns == NodeNamespace::Html && !(up->traits & TableContext));
        }
        // Any other foreign element needs a written parent in its own namespace that isn't an
        // integration point.
        if (!up || up->ns != element.ns || isIntegrationPoint(up->name, up->ns))
            return false;
        return svg ? isSvgElement(element.name) : isMathMlElement(element.name);
    }

    // Whether the parser, reading the output, would put this element where the walk is now.
    bool fitsHere(const QString &name) const
    {
        const Open *up = parent();
        const QString parentName = up ? up->name : QString();
        const unsigned parentTraits = up ? up->traits : 0u;
        const unsigned traits = traitsOf(name);
        // Table parts need their exact parent. A tr directly under table is refused because the
        // parser would insert a tbody around it, and the second pass would then differ.
        if (name == u"caption" || name == u"colgroup" || name == u"tbody" || name == u"thead"
            || name == u"tfoot")
            return parentName == u"table";
        if (name == u"col")
            return parentName == u"colgroup";
        if (name == u"tr")
            return parentName == u"tbody" || parentName == u"thead" || parentName == u"tfoot";
        if (name == u"td" || name == u"th")
            return parentName == u"tr";
        if (parentTraits & TableContext)
            return false; // would be moved out in front of the table
        if ((traits & ClosesParagraph) && hasInScope(u"p"_s, true))
            return false;
        if ((traits & Heading) && (parentTraits & Heading))
            return false;
        if (name == u"li" || name == u"dd" || name == u"dt") {
            // Looks for an open item that this start tag would close. A li in a div in a li is
            // refused, since the walk passes the div and meets the outer li; a li in a ul in a li
            // is kept, since the ul stops the walk. dd and dt close each other, so either one
            // counts.
            for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
                if (it->name == name || (name != u"li" && (it->name == u"dd" || it->name == u"dt")))
                    return false;
                if ((it->traits & Special) && it->name != u"address" && it->name != u"div"
                    && it->name != u"p")
                    break;
            }
        }
        if (name == u"a") {
            // An open link further out would be closed by a new one. The walk ends at a boundary
            // such as td, so a link in a table cell isn't held against one outside the table.
            for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
                if (it->name == u"a")
                    return false;
                if (it->traits & ScopeBoundary)
                    break;
            }
        }
        // Inside a ruby, the start of an rp or rt closes a parent such as another rt or a p, so it
        // can't be nested there.
        if ((name == u"rp" || name == u"rt") && (parentTraits & ImpliedEnd)
            && hasInScope(u"ruby"_s, false))
            return false;
        return true;
    }

    // Searches the written elements from the innermost outwards. The target is compared before the
    // boundary test, so an element that is both counts as found. With buttonScope, a button also
    // ends the search.
    bool hasInScope(const QString &target, bool buttonScope) const
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (it->name == target)
                return true;
            if ((it->traits & ScopeBoundary) || (buttonScope && it->name == u"button"))
                return false;
        }
        return false;
    }

    // Doesn't test the forbidden names; the caller has to do that first.
    bool attributeAllowed(const QString &element, const QString &name) const
    {
        if (m_global.contains(name))
            return true;
        const auto own = m_policy.attributes.constFind(element);
        return own != m_policy.attributes.cend() && own->contains(name);
    }

    // Returns the URL to write, or a null string when the attribute must go. `image` says that the
    // place may hold a data: image if the policy permits them.
    QString safeUrl(const QString &value, bool image) const
    {
        const QString url = cleanUrl(value);
        const QString scheme = schemeOf(url);
        if (scheme == u"data")
            return image && m_policy.dataImages && isDataImage(url) ? url : QString();
        // Tests the scheme as written; a relative URL has none yet and is judged after resolution,
        // when it takes the scheme of the base.
        if (!scheme.isNull() && !m_policy.schemes.contains(scheme))
            return QString();
        const QString resolved = resolveUrl(url, m_base);
        if (resolved.isNull())
            return QString();
        // What the browser reads from what is written is what must be allowed.
        const QString finalScheme = schemeOf(resolved);
        if (!finalScheme.isNull() && !m_policy.schemes.contains(finalScheme))
            return QString();
        return resolved;
    }

    QString safeSrcset(const QString &value, bool image) const
    {
        // Accepts one number with a unit, such as 2x, 1.5x or 480w. A candidate with any other
        // descriptor is left out, while its neighbours stay.
        static const QRegularExpression descriptor(u"^[0-9]*\\.?[0-9]+(e[+-]?[0-9]+)?[wxh]$"_s,
                                                   QRegularExpression::CaseInsensitiveOption);
        QStringList kept;
        for (const SrcsetCandidate &candidate : parseSrcset(value)) {
            if (!candidate.descriptor.isEmpty() && !descriptor.match(candidate.descriptor).hasMatch())
                continue;
            const QString url = safeUrl(candidate.url, image);
            // A comma at either end of a URL would be read as a separator.
            if (url.isEmpty() || url.endsWith(u',') || url.startsWith(u','))
                continue;
            kept.append(candidate.descriptor.isEmpty() ? url : url + u' ' + candidate.descriptor);
        }
        // An empty result means that no candidate survived, and the caller then omits the
        // attribute.
        return kept.join(u", "_s);
    }

    QString safeStyle(const QString &value) const
    {
        QStringList kept;
        // The split ignores quotes, which isSafeCssValue() makes up for: a value "a;b" in double
        // quotes falls into two pieces, the first with an open quote and so refused, the second
        // without a colon and so skipped.
        for (const QString &declaration : value.split(u';')) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed().toLower();
            const QString propertyValue = declaration.mid(colon + 1).trimmed();
            if (propertyValue.isEmpty() || !m_policy.cssProperties.contains(property)
                || !isSafeCssValue(propertyValue))
                continue;
            // Writes one fixed form, so sanitising the result again gives the same string.
            kept.append(property + u": "_s + propertyValue);
        }
        return kept.join(u"; "_s);
    }

    // Null means the iframe is dropped. decide() calls this to choose and writeIframeAttributes()
    // calls it again for the value, so both see the same answer. The first src that isn't foreign
    // settles it.
    QString iframeSource(const TreeElement &element) const
    {
        if (m_policy.iframeHosts.isEmpty())
            return QString();
        for (const TreeAttribute &attribute : element.attributes) {
            if (attribute.name != u"src" || attribute.foreign)
                continue;
            // The scheme must pass the policy's own list as well as the http and https test below.
            // A src that is still relative after resolution has no scheme and fails.
            const QString url = safeUrl(attribute.value, false);
            const QUrl parsed(url);
            const QString scheme = parsed.scheme();
            if (url.isEmpty() || (scheme != u"https" && scheme != u"http")
                || !m_policy.iframeHosts.contains(parsed.host().toLower()))
                return QString();
            return url;
        }
        return QString();
    }

    // The name is written as it is, so callers must pass names from a fixed list or ones the
    // policy has allowed; only the value is escaped.
    void writeAttribute(const QString &name, const QString &value)
    {
        m_out += u' ';
        m_out += name;
        m_out += u"=\"";
        appendEscaped(m_out, value, true);
        m_out += u'"';
    }

    void writeStartTag(const TreeElement &element)
    {
        m_preStart = false;
        m_out += u'<';
        m_out += element.name;
        if (element.ns == NodeNamespace::Html)
            writeHtmlAttributes(element);
        else
            writeForeignAttributes(element);
        m_out += u'>';
    }

    void writeHtmlAttributes(const TreeElement &element)
    {
        const QString &name = element.name;
        if (name == u"iframe") {
            writeIframeAttributes(element);
            return;
        }
        const bool media = name == u"video" || name == u"audio";
        const bool image = name == u"img";
        bool hasHref = false;
        bool hasControls = false;
        for (const TreeAttribute &attribute : element.attributes) {
            const QString &key = attribute.name;
            if (attribute.foreign)
                continue;
            // Handled before isForbiddenAttribute(), which would refuse style outright. If no
            // declaration survives, the attribute is left out.
            if (key == u"style") {
                if (!m_policy.cssProperties.isEmpty()) {
                    const QString style = safeStyle(attribute.value);
                    if (!style.isEmpty())
                        writeAttribute(key, style);
                }
                continue;
            }
            // A source rel on a link is discarded because one is added below, which avoids a
            // duplicate. The autoplay refusal holds for audio and video even if the policy allows
            // the attribute.
            if (isForbiddenAttribute(key) || (name == u"a" && key == u"rel")
                || (media && key == u"autoplay") || !attributeAllowed(name, key))
                continue;
            QString value = attribute.value;
            // Comes ahead of the single-URL case because srcset holds a list, and isUrlAttribute()
            // doesn't include it.
            if (key == u"srcset") {
                value = safeSrcset(value, image);
                if (value.isEmpty())
                    continue;
            } else if (isUrlAttribute(key)) {
                value = safeUrl(value, image && key == u"src");
                if (value.isNull())
                    continue;
                // Set only after the URL has passed, so a link whose href was dropped gets no rel.
                hasHref = hasHref || key == u"href";
            } else if (media && key == u"controls") {
                value.clear();
                hasControls = true;
            }
            writeAttribute(key, value);
        }
        if (name == u"a" && hasHref)
            writeAttribute(u"rel"_s, u"noopener noreferrer"_s);
        // Media always ends up with controls, even if the policy doesn't allow the attribute. On a
        // second pass the attribute is either kept in place or added at the end again, so the
        // output stays the same.
        if (media && !hasControls)
            writeAttribute(u"controls"_s, QString());
    }

    void writeIframeAttributes(const TreeElement &element)
    {
        // A fixed list that the policy's attribute rules don't extend. src and sandbox aren't in
        // it because they are written separately, which also discards a sandbox from the source.
        static const QSet<QString> kept = nameSet("width height allowfullscreen title lang dir");
        writeAttribute(u"src"_s, iframeSource(element));
        for (const TreeAttribute &attribute : element.attributes) {
            if (!attribute.foreign && kept.contains(attribute.name))
                writeAttribute(attribute.name, attribute.value);
        }
        writeAttribute(u"sandbox"_s, m_policy.iframeSandbox);
    }

    void writeForeignAttributes(const TreeElement &element)
    {
        const bool svg = element.ns == NodeNamespace::Svg;
        for (const TreeAttribute &attribute : element.attributes) {
            if (attribute.foreign)
                continue;
            if (svg ? !isSvgAttribute(attribute.name) : !isMathMlAttribute(attribute.name))
                continue;
            // Paint may point into the same drawing, never out of it.
            static const QRegularExpression localPaint(u"^\\s*url\\(\\s*#[\\w.-]*\\s*\\)\\s*$"_s);
            const QString &value = attribute.value;
            if (value.contains(u"url("_s, Qt::CaseInsensitive) && !localPaint.match(value).hasMatch())
                continue;
            writeAttribute(attribute.name, value);
        }
    }

    // The base is copied, and so is the "*" list, which is consulted for nearly every attribute;
    // the rest of the policy is read through the reference.
    const QUrl m_base;
    const PolicyPrivate &m_policy;
    const QSet<QString> m_global;
    std::vector<Action> m_actions;
    std::vector<Open> m_open;
    QString m_out;
    bool m_preStart = false;
};

} // namespace

// Text without < or & takes a short path that must give what the parser path would; everything
// else is parsed and rebuilt by Sanitizer.
QString sanitize(const QString &html, const QUrl &base, const Policy &policy)
{
    if (html.isEmpty())
        return QString(u""_s);
    // Most titles are plain text: without markup or references, the parser would give one text
    // node, with line breaks normalised and NUL characters left out.
    if (!html.contains(u'<') && !html.contains(u'&')) {
        QString text = html;
        // The pair is replaced first, since the other order would turn one line break into two:
        // "a\r\nb" has to become "a\nb". NUL must be removed here because appendEscaped() would
        // let it through.
        text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').remove(QChar(0));
        QString out;
        out.reserve(text.size() + 16);
        // Still needed without markup in the input: > and no-break spaces become references, and
        // control characters become U+FFFD.
        appendEscaped(out, text, false);
        return out;
    }
    Sanitizer sanitizer(base, PolicyAccess::of(policy), html.size());
    walkFragment(html.toUtf8(), sanitizer);
    return sanitizer.result();
}

} // namespace Orvelle::Html
