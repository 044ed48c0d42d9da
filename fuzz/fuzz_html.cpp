// The sanitiser over arbitrary text: its output is a fixed point, and parsed again it holds
// nothing the policy forbids.
#include "fuzzsupport.h"

#include <Orvelle/html/sanitize.h>
#include "html/htmltree_p.h"
#include "html/policy_p.h"
#include "html/urls_p.h"

#include <QString>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace Orvelle::Html;

namespace {

// Walks the re-parsed output and fails on anything the policy does not allow.
class Checker : public TreeVisitor
{
public:
    // Keeps references only, so the policy and the input must outlive the checker. The input is
    // there for the failure reports.
    Checker(const Policy &policy, const QString &input)
        : m_policy(policy)
        , m_input(input)
    {
    }

    bool startElement(const TreeElement &element) override
    {
        // iframe is left out because the policy governs it by its host list, tested below, and not
        // by its element list.
        if (element.ns == NodeNamespace::Html && element.name != u"iframe"
            && !m_policy.allowsElement(element.name))
            FuzzSupport::fail(u"element not allowed: "_s + element.name, m_input);
        if (element.ns == NodeNamespace::Svg && !m_policy.svgAllowed())
            FuzzSupport::fail(u"SVG kept"_s, m_input);
        if (element.ns == NodeNamespace::MathMl && !m_policy.mathMlAllowed())
            FuzzSupport::fail(u"MathML kept"_s, m_input);
        if (element.name == u"iframe" && m_policy.iframeHosts().isEmpty())
            FuzzSupport::fail(u"iframe kept"_s, m_input);
        for (const TreeAttribute &attribute : element.attributes) {
            // Lower-cased first, so that a name in mixed case cannot slip past the comparisons
            // below.
            const QString name = attribute.name.toLower();
            if (name.startsWith(u"on") || name == u"srcdoc" || attribute.foreign)
                FuzzSupport::fail(u"attribute kept: "_s + name, m_input);
            if (name == u"style" && m_policy.cssProperties().isEmpty())
                FuzzSupport::fail(u"style kept"_s, m_input);
            QStringList urls;
            // A srcset holds several URLs: "a.png 1x, b.png 2x" gives two, and each has to pass on
            // its own.
            if (name == u"srcset") {
                for (const SrcsetCandidate &candidate : parseSrcset(attribute.value))
                    urls.append(candidate.url);
            } else if (isUrlAttribute(name)) {
                urls.append(attribute.value);
            }
            for (const QString &url : urls) {
                const QString scheme = schemeOf(cleanUrl(url));
                // A URL without a scheme is relative and has nothing to compare with the list.
                if (scheme.isNull())
                    continue;
                // data: gets through on an img when the policy allows data images; anywhere else
                // it must be in urlSchemes() like other schemes.
                const bool dataImage = scheme == u"data" && m_policy.dataImagesAllowed()
                    && element.name == u"img";
                if (!dataImage && !m_policy.urlSchemes().contains(scheme))
                    FuzzSupport::fail(u"URL scheme kept: "_s + url, m_input);
            }
        }
        return true;
    }
    void endElement(const TreeElement &) override {}
    void text(const QString &, bool) override {}

private:
    const Policy &m_policy;
    const QString &m_input;
};

// Switches on the optional parts, so that inputs also reach the code that keeps SVG, MathML,
// styles, iframes and data images.
Policy permissive()
{
    Policy policy;
    policy.setSvgAllowed(true);
    policy.setMathMlAllowed(true);
    policy.setCssProperties({u"color"_s, u"font-family"_s, u"text-align"_s});
    policy.setIframeHosts({u"www.youtube.com"_s});
    policy.setDataImagesAllowed(true);
    policy.allowElements({u"section"_s, u"article"_s, u"font"_s, u"center"_s, u"address"_s});
    return policy;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built at the first input and reused for the rest. The order sets which byte means which
    // policy: a first byte of 4 gives 4 % 3 = 1, the permissive one. Another entry needs the
    // divisor below changed as well.
    static const Policy policies[] = {Policy::feedDefault(), permissive(), Policy::strict()};
    static const QUrl base(u"https://example.org/dir/post"_s);
    if (size == 0)
        return 0;
    // The first byte picks the policy; the rest is the text, decoded as its second byte says.
    const Policy &policy = policies[data[0] % 3];
    const QString html = FuzzSupport::textFromBytes(data + 1, size - 1);

    const QString once = sanitize(html, base, policy);
    const QString twice = sanitize(once, base, policy);
    // If a second pass changes anything, the first pass left markup that the sanitiser itself
    // would not have written.
    if (twice != once)
        FuzzSupport::fail(u"not a fixed point:\n"_s + once + u"\n"_s + twice, html);
    Checker checker(policy, html);
    // Walks the sanitised text, not the input; html only goes along for the reports.
    walkFragment(once.toUtf8(), checker);

    const QString resolved = resolveUrls(html, base);
    // Without an equals sign no attribute can have a value, so there is no URL to resolve and the
    // text must come back unchanged.
    if (!html.contains(u'=') && resolved != html)
        FuzzSupport::fail(u"resolveUrls changed markup without attributes"_s, html);
    return 0;
}
