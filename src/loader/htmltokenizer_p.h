#ifndef ORVELLE_LOADER_HTMLTOKENIZER_P_H
#define ORVELLE_LOADER_HTMLTOKENIZER_P_H
//
//  W A R N I N G: not API. Internal to the Orvelle library.
//

#include <QList>

#include <cstring>
#include <initializer_list>

namespace Orvelle {

/// Reads the start tags of an HTML page, the way a browser's tokenizer splits them: tag and
/// attribute names in any case, attributes in any order, values double-quoted, single-quoted
/// or bare. Comments, declarations and the contents of script, style and the other raw-text
/// elements are skipped, so markup inside them is not taken for tags. Values are handed out
/// as written (character references unresolved). Char is char for 8-bit pages (any
/// ASCII-compatible encoding: every delimiter is ASCII) and char16_t for decoded text.
///
/// Only the attributes the caller names are kept, the first of each name, as HTML drops later
/// duplicates. Every position of the input is looked at a bounded number of times, so a page of
/// any size or shape is read in linear time and constant memory.
template <typename Char> class HtmlTokenizer
{
public:
    struct Range
    {
        const Char *begin = nullptr;
        const Char *end = nullptr;
        qsizetype size() const { return end - begin; }
    };

    struct Attribute
    {
        Range name;
        Range value; // empty for an attribute written without "="
    };

    struct StartTag
    {
        Range name;
        QList<Attribute> attributes; // the wanted ones, in document order

        bool is(const char *lowerName) const { return equalsLower(name, lowerName); }

        /// The attribute of that name; null when the tag has none or it is not wanted.
        const Attribute *attribute(const char *lowerName) const
        {
            for (const Attribute &a : attributes) {
                if (equalsLower(a.name, lowerName))
                    return &a;
            }
            return nullptr;
        }
    };

    /// \a wanted: the lower-case names of the attributes to keep.
    HtmlTokenizer(const Char *begin, const Char *end, std::initializer_list<const char *> wanted)
        : m_pos(begin)
        , m_end(end)
        , m_wanted(wanted)
    {
    }

    /// Reads up to the next start tag; false at the end of the input.
    bool next(StartTag *tag)
    {
        for (;;) {
            if (m_rawText) {
                skipRawText();
                m_rawText = nullptr;
            }
            const Char *lt = find(m_pos, Char('<'));
            if (lt == m_end) {
                m_pos = m_end;
                return false;
            }
            const Char *p = lt + 1;
            if (p == m_end) {
                m_pos = m_end;
                return false;
            }
            if (isAsciiAlpha(*p)) {
                if (!readTag(p, tag))
                    return false;
                m_rawText = rawTextName(tag->name);
                return true;
            }
            if (*p == Char('/')) {
                ++p;
                if (p != m_end && isAsciiAlpha(*p)) {
                    // An end tag: its attributes, if any, are read and dropped.
                    if (!readTag(p, &m_scratch))
                        return false;
                } else if (p != m_end && *p == Char('>')) {
                    m_pos = p + 1; // "</>" is ignored
                } else {
                    m_pos = skipPast(p, Char('>')); // a bogus comment
                }
                continue;
            }
            if (*p == Char('!')) {
                m_pos = skipDeclaration(p + 1);
                continue;
            }
            if (*p == Char('?')) {
                m_pos = skipPast(p, Char('>'));
                continue;
            }
            m_pos = p; // a lone "<" is text
        }
    }

private:
    static bool isAsciiAlpha(Char c)
    {
        return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
    }

    static bool isSpace(Char c)
    {
        return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\f')
            || c == Char('\r');
    }

    static Char toLower(Char c)
    {
        return c >= Char('A') && c <= Char('Z') ? Char(c + ('a' - 'A')) : c;
    }

    static bool equalsLower(const Range &range, const char *lowerName)
    {
        const Char *p = range.begin;
        for (; *lowerName; ++lowerName, ++p) {
            if (p == range.end || toLower(*p) != Char(*lowerName))
                return false;
        }
        return p == range.end;
    }

    // Elements whose contents are text up to their own end tag; null for the others.
    static const char *rawTextName(const Range &name)
    {
        static const char *const names[] = { "script", "style", "textarea", "title", "xmp",
            "iframe", "noembed", "noframes", "plaintext" };
        for (const char *n : names) {
            if (equalsLower(name, n))
                return n;
        }
        return nullptr;
    }

    const Char *find(const Char *from, Char c) const
    {
        while (from != m_end && *from != c)
            ++from;
        return from;
    }

    const Char *skipPast(const Char *from, Char c) const
    {
        const Char *p = find(from, c);
        return p == m_end ? m_end : p + 1;
    }

    bool startsWith(const Char *p, const char *text, bool caseInsensitive = false) const
    {
        for (; *text; ++text, ++p) {
            if (p == m_end)
                return false;
            const Char c = caseInsensitive ? toLower(*p) : *p;
            if (c != Char(*text))
                return false;
        }
        return true;
    }

    // p is just past "<!".
    const Char *skipDeclaration(const Char *p) const
    {
        if (startsWith(p, "--")) {
            p += 2;
            // "<!-->" and "<!--->" close at once.
            if (p != m_end && *p == Char('>'))
                return p + 1;
            if (startsWith(p, "->"))
                return p + 2;
            for (; p != m_end; ++p) {
                if (*p != Char('-'))
                    continue;
                if (startsWith(p, "-->"))
                    return p + 3;
                if (startsWith(p, "--!>"))
                    return p + 4;
            }
            return m_end;
        }
        // XHTML pages may carry CDATA sections; their text may hold a ">".
        if (startsWith(p, "[CDATA[")) {
            for (p += 7; p != m_end; ++p) {
                if (*p == Char(']') && startsWith(p, "]]>"))
                    return p + 3;
            }
            return m_end;
        }
        return skipPast(p, Char('>')); // a doctype or a bogus comment
    }

    // Moves m_pos to the end tag that closes the raw-text element just read.
    void skipRawText()
    {
        if (!std::strcmp(m_rawText, "plaintext")) {
            m_pos = m_end; // no end tag closes it
            return;
        }
        const std::size_t length = std::strlen(m_rawText);
        for (const Char *p = m_pos; (p = find(p, Char('<'))) != m_end; ++p) {
            if (!startsWith(p + 1, "/"))
                continue;
            const Char *name = p + 2;
            if (!startsWith(name, m_rawText, true))
                continue;
            const Char *after = name + length;
            if (after == m_end || isSpace(*after) || *after == Char('/') || *after == Char('>')) {
                m_pos = p;
                return;
            }
        }
        m_pos = m_end;
    }

    void keep(StartTag *tag, const Attribute &attribute) const
    {
        for (const char *name : m_wanted) {
            if (equalsLower(attribute.name, name)) {
                if (!tag->attribute(name))
                    tag->attributes.append(attribute);
                return;
            }
        }
    }

    // p is at the first letter of the tag name. Fills tag and moves m_pos past its ">"; false,
    // at the end of the input, for a tag that never closes (browsers drop it too).
    bool readTag(const Char *p, StartTag *tag)
    {
        tag->attributes.clear();
        tag->name.begin = p;
        while (p != m_end && !isSpace(*p) && *p != Char('/') && *p != Char('>'))
            ++p;
        tag->name.end = p;
        for (;;) {
            while (p != m_end && (isSpace(*p) || *p == Char('/')))
                ++p;
            if (p == m_end)
                break;
            if (*p == Char('>')) {
                m_pos = p + 1;
                return true;
            }
            Attribute attribute;
            attribute.name.begin = p++; // a leading "=" belongs to the name
            while (
                p != m_end && !isSpace(*p) && *p != Char('/') && *p != Char('>') && *p != Char('='))
                ++p;
            attribute.name.end = p;
            while (p != m_end && isSpace(*p))
                ++p;
            if (p != m_end && *p == Char('=')) {
                ++p;
                while (p != m_end && isSpace(*p))
                    ++p;
                if (p == m_end)
                    break;
                if (*p == Char('"') || *p == Char('\'')) {
                    const Char quote = *p++;
                    const Char *close = find(p, quote);
                    if (close == m_end)
                        break;
                    attribute.value = { p, close };
                    p = close + 1;
                } else {
                    const Char *start = p;
                    while (p != m_end && !isSpace(*p) && *p != Char('>'))
                        ++p;
                    attribute.value = { start, p };
                }
            } else {
                attribute.value = { p, p };
            }
            keep(tag, attribute);
        }
        m_pos = m_end;
        return false;
    }

    const Char *m_pos;
    const Char *m_end;
    const QList<const char *> m_wanted; // copied: a braced list dies with its expression
    const char *m_rawText = nullptr; // the raw-text element whose contents come next
    StartTag m_scratch; // end tags are read into it
};

} // namespace Orvelle

#endif
