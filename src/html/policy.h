#ifndef ORVELLE_HTML_POLICY_H
#define ORVELLE_HTML_POLICY_H
#include <Orvelle/html/orvellehtmlglobal.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace Orvelle::Html {

class PolicyPrivate;

/// What Html::sanitize() keeps: elements, attributes, URL schemes, CSS properties, iframe hosts,
/// SVG and MathML. A value: copies are independent.
///
/// Some things no policy allows, and the setters ignore them: the elements whose content is code
/// or is no text, dropped with it (script, style, template, noscript, object, embed, applet,
/// title, textarea, select, xmp, plaintext, noembed, noframes, frame, frameset, input; iframe
/// comes only through setIframeHosts(), svg and math through setSvgAllowed() and
/// setMathMlAllowed()), forms with their buttons and options and the document-level elements
/// (base, meta, link), whose content is kept; the attributes that run code or carry markup
/// (every on* attribute, srcdoc, xmlns), and `style`, which setCssProperties() governs.
class ORVELLE_HTML_EXPORT Policy
{
public:
    /// The same as feedDefault().
    Policy();
    /// A copy with a record of its own.
    Policy(const Policy &other);
    /// Replaces this policy with a copy of `other`.
    Policy &operator=(const Policy &other);
    ~Policy();

    /// Text-level and structural elements, tables, images and media with their safe attributes,
    /// the schemes http, https, mailto, tel, ftp, magnet, geo and xmpp; no style, no data: URLs,
    /// no iframes, no SVG or MathML.
    static Policy feedDefault();
    /// Text-level elements only (a, b, code, em, span, ...), no media, no tables, no blocks.
    static Policy strict();

    /// Keeps these elements (lower-case HTML names) from now on, with the attributes allowed
    /// for them.
    void allowElements(const QStringList &names);
    /// Drops these elements, keeping their content.
    void disallowElements(const QStringList &names);
    /// The elements kept, sorted.
    QStringList allowedElements() const;
    /// True when `name` is kept.
    bool allowsElement(const QString &name) const;

    /// Keeps these attributes on `element`, or on every element when `element` is "*".
    void allowAttributes(const QString &element, const QStringList &names);
    /// Drops these attributes from `element` ("*": the attributes allowed everywhere).
    void disallowAttributes(const QString &element, const QStringList &names);
    /// True when `name` is kept on `element`, through its own list or the one of every element.
    bool allowsAttribute(const QString &element, const QString &name) const;

    /// The schemes a URL may have after resolution against the base; compared without case.
    void setUrlSchemes(const QStringList &schemes);
    /// The schemes allowed, in lower case and sorted.
    QStringList urlSchemes() const;

    /// Allows data: URLs of raster images (PNG, GIF, JPEG, WebP, BMP, AVIF, ICO) in the src and
    /// srcset of img and source. Off unless set.
    void setDataImagesAllowed(bool allowed);
    /// True when data: images are kept.
    bool dataImagesAllowed() const;

    /// Keeps an iframe whose http or https src has one of these hosts (exact match, no case);
    /// empty, as by default, drops every iframe.
    void setIframeHosts(const QStringList &hosts);
    /// The iframe hosts, in lower case and sorted.
    QStringList iframeHosts() const;
    /// The sandbox attribute every kept iframe gets; "allow-scripts allow-same-origin
    /// allow-presentation allow-popups" unless set.
    void setIframeSandbox(const QString &tokens);
    /// The sandbox value of kept iframes.
    QString iframeSandbox() const;

    /// Keeps the style attribute with these CSS properties only; empty, as by default, drops
    /// every style attribute. A declaration whose value holds `url(`, `expression(`, `@import`, a
    /// comment or a backslash is dropped.
    void setCssProperties(const QStringList &properties);
    /// The CSS properties kept, in lower case and sorted.
    QStringList cssProperties() const;

    /// Keeps inline SVG: a fixed set of drawing elements and presentation attributes, each
    /// element only where it is in the SVG namespace. Off unless set.
    void setSvgAllowed(bool allowed);
    /// True when inline SVG is kept.
    bool svgAllowed() const;
    /// Keeps MathML presentation markup, each element only in the MathML namespace. Off unless
    /// set.
    void setMathMlAllowed(bool allowed);
    /// True when MathML is kept.
    bool mathMlAllowed() const;

private:
    friend class PolicyAccess;
    static const PolicyPrivate &feedDefaultRecord();
    std::unique_ptr<PolicyPrivate> d;
};

} // namespace Orvelle::Html

#endif
