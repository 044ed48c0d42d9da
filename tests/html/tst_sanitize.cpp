/*
 * Runs sanitize over tables of hostile, broken and ordinary HTML and compares the output character
 * by character, under the default policy, under policies with optional parts switched on and under
 * the strict one. The table slots feed the output, or an input that already equals it, through
 * sanitize with the same settings and expect no change. The remaining slots cover the policy
 * setters, text without markup, extreme nesting and empty input. The slots share just the constant
 * page address below; policies are built where they are needed.
 */
#include <Orvelle/html/sanitize.h>

#include <QtTest>

using namespace Qt::StringLiterals;
using Orvelle::Html::Policy;
using Orvelle::Html::sanitize;

// Qt Test runs the private slots in the order declared here. A _data slot is not a test of its
// own: it is called before the slot whose name it extends, to fill that slot's table.
class tst_Sanitize : public QObject
{
    Q_OBJECT
private slots:
    void attacks_data();
    void attacks();
    void foreignContent_data();
    void foreignContent();
    void safeMarkupUnchanged_data();
    void safeMarkupUnchanged();
    void structure_data();
    void structure();
    void urls_data();
    void urls();
    void css_data();
    void css();
    void iframes_data();
    void iframes();
    void policySetters();
    void strictPolicy();
    void plainTextFastPath_data();
    void plainTextFastPath();
    void deepNestingAndSize();
    void emptyInput();
};

namespace {

// Relative references in most tables resolve against this address. The last segment is replaced,
// so x becomes blog/x, while /x starts again at the root of the host.
const QUrl base(u"https://example.org/blog/post"_s);

// Every row of every table must come back unchanged from a second pass.
void checkFixedPoint(const QString &output, const QUrl &url, const Policy &policy)
{
    // If a second pass changed the text, a parser would be reading the output as a different tree
    // from the one that was filtered. A failing QCOMPARE returns from this helper but not from its
    // caller, so the callers have it as their last step.
    QCOMPARE(sanitize(output, url, policy), output);
}

// Switches on parts that the default policy leaves off, so that the nesting test reaches the SVG
// handling instead of having its SVG input dropped at the outset.
Policy everythingOptional()
{
    Policy policy;
    policy.setSvgAllowed(true);
    policy.setMathMlAllowed(true);
    policy.setCssProperties({u"color"_s, u"font-weight"_s, u"text-align"_s});
    policy.setIframeHosts({u"www.youtube.com"_s, u"player.vimeo.com"_s});
    policy.setDataImagesAllowed(true);
    return policy;
}

} // namespace

void tst_Sanitize::attacks_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // Event handlers, in every spelling the parser folds to on*.
    QTest::newRow("handler-onerror") << u"<img src=x onerror=alert(1)>"_s
                                     << u"<img src=\"https://example.org/blog/x\">"_s;
    QTest::newRow("handler-upper-case") << u"<b ONCLICK=\"alert(1)\">b</b>"_s << u"<b>b</b>"_s;
    // A slash after the tag name separates attributes just as a space does, so this is a b element
    // with an onclick attribute.
    QTest::newRow("handler-slash-separated") << u"<b/onclick=alert(1)>b"_s << u"<b>b</b>"_s;
    QTest::newRow("handler-on-allowed-element") << u"<p onmouseover=\"x\" title=t>p</p>"_s
                                                << u"<p title=\"t\">p</p>"_s;
    // The body tag is not written, with or without attributes; only what it holds comes out.
    QTest::newRow("handler-on-body") << u"<body onload=alert(1)>x"_s << u"x"_s;
    // A boolean attribute is written with an empty value, and the missing end tag is supplied.
    QTest::newRow("handler-details-ontoggle") << u"<details open ontoggle=alert(1)>"_s
                                              << u"<details open=\"\"></details>"_s;
    // Script and style, whatever the case, the nesting or the comments around them.
    QTest::newRow("script") << u"a<script>alert(1)</script>b"_s << u"ab"_s;
    QTest::newRow("script-mixed-case") << u"<ScRiPt>alert(1)</sCrIpT>"_s << u""_s;
    // Without an end tag the script text runs to the end of the input, so everything after the
    // start tag goes with it.
    QTest::newRow("script-unclosed") << u"x<script>alert(1)"_s << u"x"_s;
    // Inside a quoted value the tags are mere characters. The value is kept, but its angle
    // brackets are written as references.
    QTest::newRow("script-in-attribute-text") << u"<p title=\"<script>x</script>\">t</p>"_s
                                              << u"<p title=\"&lt;script&gt;x&lt;/script&gt;\">t</p>"_s;
    // The tokenizer reads everything up to the first > as one start tag with the odd name
    // scr<script. That unknown element is unwrapped, which leaves the text ipt>alert(1), and the
    // end tag matches nothing.
    QTest::newRow("script-split-by-nested") << u"<scr<script>ipt>alert(1)</script>"_s
                                            << u"ipt&gt;alert(1)"_s;
    QTest::newRow("style-element") << u"<style>*{x:url(javascript:1)}</style>t"_s << u"t"_s;
    // Under the default policy the whole style attribute goes; css() covers policies that list
    // properties.
    QTest::newRow("style-attribute-dropped") << u"<p style=\"color:red\">t</p>"_s << u"<p>t</p>"_s;
    // These elements take their content with them, so neither o nor a is left, unlike an unknown
    // element, whose text stays.
    QTest::newRow("object-embed-applet") << u"<object data=x>o</object><embed src=x><applet>a</applet>"_s
                                         << u""_s;
    QTest::newRow("iframe-by-default") << u"<iframe src=\"https://www.youtube.com/embed/x\"></iframe>"_s
                                       << u""_s;
    QTest::newRow("base-meta-link") << u"<base href=\"javascript:x\"><meta http-equiv=refresh content=0><link rel=stylesheet href=x>t"_s
                                    << u"t"_s;
    // The form and the button are unwrapped and not removed with their content, so the label Go
    // stays as text. The input has no content to keep.
    QTest::newRow("form-content-kept") << u"<form action=\"https://evil.example/\"><input name=p><button>Go</button></form>"_s
                                       << u"Go"_s;
    // Here the text goes too: what a control or a title holds is not part of the article, in
    // contrast to the button in the row above.
    QTest::newRow("textarea-select-title") << u"<textarea>t</textarea><select><option>o</select><title>x</title>"_s
                                           << u""_s;
    // noscript, template and comments: the tricks that count on a parser reading them otherwise.
    QTest::newRow("noscript-attribute-breakout") << u"<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\">"_s
                                                 << u""_s;
    // A template is removed together with its content, not unwrapped, so the image inside does not
    // surface.
    QTest::newRow("template-content") << u"<template><img src=x onerror=alert(1)></template>t"_s << u"t"_s;
    QTest::newRow("comment") << u"a<!-- <img src=x onerror=alert(1)> -->b"_s << u"ab"_s;
    // The characters <!--> already form a complete, empty comment. The image after it is therefore
    // live markup, kept without its handler, and the later --> is plain text.
    QTest::newRow("comment-bogus-close") << u"<!--><img src=x onerror=alert(1)>-->"_s
                                         << u"<img src=\"https://example.org/blog/x\">--&gt;"_s;
    QTest::newRow("comment-conditional") << u"<!--[if IE]><script>alert(1)</script><![endif]-->t"_s << u"t"_s;
    // Outside SVG and MathML this opens a bogus comment that ends at the first >, which is the one
    // closing the img tag. What remains is the text ]]>, written with its bracket escaped. The
    // cdata-in-svg row shows the other reading.
    QTest::newRow("cdata-in-html") << u"<![CDATA[<img src=x onerror=alert(1)>]]>"_s << u"]]&gt;"_s;
    QTest::newRow("xmp-raw-text") << u"<xmp><img src=x onerror=alert(1)></xmp>"_s << u""_s;
    // Nothing can end a plaintext element, so the rest of the input is its text and disappears
    // with it.
    QTest::newRow("plaintext") << u"a<plaintext><b>x"_s << u"a"_s;
    // URLs with schemes hidden from a naive comparison.
    QTest::newRow("js-url") << u"<a href=\"javascript:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    QTest::newRow("js-url-case") << u"<a href=\"JaVaScRiPt:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    // References are decoded before the scheme is judged: &#106; is j, &#x61; is a and &colon; is
    // the colon.
    QTest::newRow("js-url-entities") << u"<a href=\"&#106;&#x61;vascript&colon;alert(1)\">x</a>"_s
                                     << u"<a>x</a>"_s;
    // A numeric reference also decodes without its semicolon, ending at the first character that
    // is not a digit, so &#97v reads as av.
    QTest::newRow("js-url-entity-no-semicolon") << u"<a href=\"&#106&#97vascript:alert(1)\">x</a>"_s
                                                << u"<a>x</a>"_s;
    // URL parsers remove tabs and line breaks from anywhere in a URL, so this still names the
    // javascript scheme. The two rows below repeat it with a reference and with a newline.
    QTest::newRow("js-url-tab") << u"<a href=\"java\tscript:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    QTest::newRow("js-url-tab-entity") << u"<a href=\"java&#x09;script:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    QTest::newRow("js-url-newline") << u"<a href=\"java\nscript:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    // Leading spaces and control characters are ignored by URL parsers as well, so they must not
    // hide the scheme that follows.
    QTest::newRow("js-url-leading-space-control") << u"<a href=\" &#14; javascript:alert(1)\">x</a>"_s
                                                  << u"<a>x</a>"_s;
    // A control character in the middle is not one that URL parsers strip, yet the href goes here
    // too and is not resolved as a relative path.
    QTest::newRow("js-url-inner-control") << u"<a href=\"java&#1;script:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    // The _s literal knows its length, so the NUL is part of the input and does not cut the string
    // short.
    QTest::newRow("js-url-nul") << u"<a href=\"java\0script:alert(1)\">x</a>"_s << u"<a>x</a>"_s;
    QTest::newRow("vbscript-url") << u"<a href=\"vbscript:msgbox(1)\">x</a>"_s << u"<a>x</a>"_s;
    QTest::newRow("data-url-link") << u"<a href=\"data:text/html,<script>alert(1)</script>\">x</a>"_s
                                   << u"<a>x</a>"_s;
    // Data images are off unless the policy allows them. The img element stays, without its src;
    // policySetters() covers the case where they are on.
    QTest::newRow("data-url-image-off") << u"<img src=\"data:image/png;base64,iVBORw0KGgo=\">"_s
                                        << u"<img>"_s;
    QTest::newRow("js-url-img-src") << u"<img src=\"javascript:alert(1)\">"_s << u"<img>"_s;
    // The poster and autoplay go, and controls is added although the source lacks it, so the video
    // can still be started by hand.
    QTest::newRow("js-url-video-poster") << u"<video poster=\"javascript:alert(1)\" autoplay></video>"_s
                                         << u"<video controls=\"\"></video>"_s;
    QTest::newRow("js-url-blockquote-cite") << u"<blockquote cite=\"javascript:alert(1)\">q</blockquote>"_s
                                            << u"<blockquote>q</blockquote>"_s;
    // Two of the four candidates survive, each with its own descriptor. The comma in the data URL
    // does not split it, because a candidate's URL runs on to the next white space.
    QTest::newRow("srcset-candidates") << u"<img srcset=\"a.png 1x, javascript:alert(1) 2x, data:image/png;base64,AA 3x, b.png 640w\">"_s
                                       << u"<img srcset=\"https://example.org/blog/a.png 1x, https://example.org/blog/b.png 640w\">"_s;
    // A descriptor that is neither a density nor a width discards its own candidate, while b.png
    // 2x after it stays.
    QTest::newRow("srcset-bad-descriptor") << u"<img srcset=\"a.png onerror=x, b.png 2x\">"_s
                                           << u"<img srcset=\"https://example.org/blog/b.png 2x\">"_s;
    // When no candidate is left, the attribute is omitted and not written empty.
    QTest::newRow("srcset-only-bad") << u"<img srcset=\"javascript:alert(1)\">"_s << u"<img>"_s;
    // Unclosed and misnested markup comes out closed and nested.
    QTest::newRow("unclosed") << u"<p><b>bold <i>both"_s << u"<p><b>bold <i>both</i></b></p>"_s;
    // The parser closes the i together with the b and opens it again for the y, which gives two
    // separate i elements.
    QTest::newRow("misnested") << u"<b><i>x</b>y</i>"_s << u"<b><i>x</i></b><i>y</i>"_s;
    // An unquoted value ends at the first >, so the title is a and the rest is text. Without an
    // href the link gets no rel either.
    QTest::newRow("unquoted-attribute-gt") << u"<a title=a>b href=javascript:x>c</a>"_s
                                           << u"<a title=\"a\">b href=javascript:x&gt;c</a>"_s;
    // A lone </p> creates an empty paragraph by the HTML parsing rules, whereas the other stray
    // end tags are ignored.
    QTest::newRow("stray-end-tags") << u"</div></p>x</b>"_s << u"<p></p>x"_s;
    // A < followed by a space does not start a tag, so it is text and comes out as a reference.
    QTest::newRow("lt-in-text") << u"a < b && c > d"_s << u"a &lt; b &amp;&amp; c &gt; d"_s;
    QTest::newRow("unknown-elements-unwrapped") << u"<custom-el onclick=x>t</custom-el><blink>b</blink>"_s
                                                << u"tb"_s;
    // The author's rel is replaced, not extended, so opener cannot remain beside noopener, and
    // target is dropped.
    QTest::newRow("link-rel-replaced") << u"<a href=\"/x\" rel=\"opener\" target=\"_top\">x</a>"_s
                                       << u"<a href=\"https://example.org/x\" rel=\"noopener noreferrer\">x</a>"_s;
    QTest::newRow("srcdoc-xmlns") << u"<p srcdoc=\"&lt;script&gt;\" xmlns=\"x\">t</p>"_s << u"<p>t</p>"_s;
}

void tst_Sanitize::attacks()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    // Called without a policy, while the second pass names Policy(), so the default argument must
    // behave like a newly built policy.
    const QString output = sanitize(html, base);
    QCOMPARE(output, expected);
    checkFixedPoint(output, base, Policy());
}

void tst_Sanitize::foreignContent_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("expected");

    // While SVG is off the whole subtree goes, not just the svg tag. The math row shows the same
    // for text: its x is gone.
    QTest::newRow("svg-off") << u"<svg><circle r=\"1\"></circle></svg>t"_s << false << u"t"_s;
    QTest::newRow("math-off") << u"<math><mi>x</mi></math>t"_s << false << u"t"_s;
    // HTML parsing lower-cases attribute names and then restores the mixed case for SVG, so
    // viewBox must come out with its capital B.
    QTest::newRow("svg-on") << u"<svg viewBox=\"0 0 2 2\"><circle r=\"1\" fill=\"red\"></circle></svg>"_s
                            << true << u"<svg viewBox=\"0 0 2 2\"><circle r=\"1\" fill=\"red\"></circle></svg>"_s;
    // An SVG element that is not kept takes its content with it, so the text t inside the link
    // goes as well. Unknown HTML elements are unwrapped instead.
    QTest::newRow("svg-handlers-script") << u"<svg onload=alert(1)><script>alert(1)</script><a xlink:href=\"javascript:x\"><text>t</text></a></svg>"_s
                                         << true << u"<svg></svg>"_s;
    // These elements can set an attribute of another element later, at display time, when no
    // filter looks at the value any more. They go whatever their values are.
    QTest::newRow("svg-animate-href") << u"<svg><animate attributeName=href values=javascript:alert(1)></animate><set attributeName=onmouseover to=alert(1)></set></svg>"_s
                                      << true << u"<svg></svg>"_s;
    // foreignObject switches the parser back to HTML inside SVG, so its content goes with it and
    // no HTML ends up nested in the drawing.
    QTest::newRow("svg-foreign-object") << u"<svg><foreignObject><img src=x onerror=alert(1)></foreignObject></svg>"_s
                                        << true << u"<svg></svg>"_s;
    // In SVG a style element is not raw text, so its references are decoded, and the same
    // characters would be read differently inside an HTML style.
    QTest::newRow("svg-style-element") << u"<svg><style>&lt;img src=x onerror=alert(1)&gt;</style></svg>"_s
                                       << true << u"<svg></svg>"_s;
    // A paint may refer to a fragment of the same document, such as #g. One that points elsewhere
    // would cause a request on display, so that attribute goes and the rect stays.
    QTest::newRow("svg-external-paint") << u"<svg><rect fill=\"url(https://tracker.example/x)\" stroke=\"url(#g)\"></rect></svg>"_s
                                        << true << u"<svg><rect stroke=\"url(#g)\"></rect></svg>"_s;
    // The parser here keeps the <p> in the SVG namespace: no SVG element of that name is kept.
    QTest::newRow("svg-html-name") << u"<svg><p>para</p></svg>"_s << true << u"<svg></svg>"_s;
    // The parser reads HTML inside desc, so a second svg can start there. Just the text d is kept.
    QTest::newRow("svg-desc-text-only") << u"<svg><desc><svg><circle></circle></svg>d</desc></svg>"_s
                                        << true << u"<svg><desc>d</desc></svg>"_s;
    // A table cannot hold an svg directly; the parser moves it in front, which leaves an empty
    // table behind it.
    QTest::newRow("svg-in-table") << u"<table><svg><circle></circle></svg></table>"_s
                                  << true << u"<svg><circle></circle></svg><table></table>"_s;
    // The mutation that turned a MathML style into an HTML one: nothing HTML survives in MathML.
    QTest::newRow("math-mglyph-style") << u"<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>"_s
                                       << true << u"<math><mtext></mtext></math>"_s;
    // With this encoding the parser treats the content as HTML, so the element goes as a whole.
    QTest::newRow("math-annotation-xml") << u"<math><annotation-xml encoding=\"text/html\"><img src=x onerror=alert(1)></annotation-xml></math>"_s
                                         << true << u"<math></math>"_s;
    QTest::newRow("math-href") << u"<math href=\"javascript:alert(1)\"><mi mathvariant=\"bold\">x</mi></math>"_s
                               << true << u"<math><mi mathvariant=\"bold\">x</mi></math>"_s;
    // Inside an svg the parser puts math into the SVG namespace, where no element of that name is
    // kept, although MathML is on.
    QTest::newRow("math-in-svg") << u"<svg><math><mi>x</mi></math></svg>"_s << true << u"<svg></svg>"_s;
    // Within SVG this is a true CDATA section, so the img is text and comes out escaped, the
    // opposite of the cdata-in-html row.
    QTest::newRow("cdata-in-svg") << u"<svg><text><![CDATA[<img src=x onerror=alert(1)>]]></text></svg>"_s
                                  << true << u"<svg><text>&lt;img src=x onerror=alert(1)&gt;</text></svg>"_s;
}

void tst_Sanitize::foreignContent()
{
    QFETCH(QString, html);
    QFETCH(bool, enabled);
    QFETCH(QString, expected);
    Policy policy;
    // One column drives both switches, so a row runs with SVG and MathML both on or both off.
    policy.setSvgAllowed(enabled);
    policy.setMathMlAllowed(enabled);
    const QString output = sanitize(html, base, policy);
    QCOMPARE(output, expected);
    checkFixedPoint(output, base, policy);
}

// The rows are written just as sanitize writes them: double quotes, absolute URLs, closed
// elements, rel on links and controls on media. A new row must follow that form, or it fails even
// though nothing in it is forbidden.
void tst_Sanitize::safeMarkupUnchanged_data()
{
    QTest::addColumn<QString>("html");

    QTest::newRow("text") << u"Plain text, nothing else."_s;
    QTest::newRow("paragraphs") << u"<p>One <em>two</em> <strong>three</strong></p><p>Four<br>five</p>"_s;
    QTest::newRow("headings") << u"<h1>a</h1><h2>b</h2><h3>c</h3><h4>d</h4><h5>e</h5><h6>f</h6>"_s;
    QTest::newRow("lists") << u"<ul><li>a<ol start=\"3\" reversed=\"\"><li>b</li></ol></li></ul><dl><dt>t</dt><dd>d</dd></dl>"_s;
    QTest::newRow("link") << u"<a href=\"https://example.org/a?b=1&amp;c=2\" hreflang=\"en\" rel=\"noopener noreferrer\">x</a>"_s;
    QTest::newRow("mailto-tel") << u"<a href=\"mailto:a@example.org\" rel=\"noopener noreferrer\">m</a> <a href=\"tel:+123\" rel=\"noopener noreferrer\">t</a>"_s;
    QTest::newRow("image") << u"<img src=\"https://example.org/a.png\" alt=\"A &amp; B\" width=\"10\" height=\"20\" title=\"t\">"_s;
    QTest::newRow("picture") << u"<picture><source srcset=\"https://example.org/a.webp 2x\" type=\"image/webp\" media=\"(min-width: 10px)\"><img src=\"https://example.org/a.png\"></picture>"_s;
    // The tbody is spelled out because the parser would insert a missing one, and the output would
    // then differ from the input.
    QTest::newRow("table") << u"<table><caption>c</caption><colgroup><col span=\"2\"></colgroup><thead><tr><th colspan=\"2\">h</th></tr></thead><tbody><tr><td rowspan=\"1\" headers=\"x\">1</td><td>2</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>"_s;
    QTest::newRow("quotes-and-code") << u"<blockquote cite=\"https://example.org/q\"><p>q</p></blockquote><pre><code>if (a &lt; b &amp;&amp; c) {}</code></pre><q>x</q><kbd>k</kbd><samp>s</samp><var>v</var>"_s;
    // The parser skips one newline right after the pre tag, and the writer puts one back. Two
    // newlines in the source leave one in the tree and come out as two again.
    QTest::newRow("pre-leading-newline") << u"<pre>\n\nline</pre>"_s;
    QTest::newRow("edits-and-time") << u"<del cite=\"https://example.org/d\" datetime=\"2024-01-01\">old</del><ins>new</ins><time datetime=\"2024-05-01T10:00:00Z\">May</time>"_s;
    QTest::newRow("ruby") << u"<ruby>漢<rp>(</rp><rt>kan</rt><rp>)</rp></ruby>"_s;
    QTest::newRow("figure-details") << u"<figure><img src=\"https://example.org/f.jpg\"><figcaption>c</figcaption></figure><details><summary>s</summary>d</details>"_s;
    QTest::newRow("media") << u"<video src=\"https://example.org/v.mp4\" poster=\"https://example.org/p.jpg\" controls=\"\" loop=\"\" muted=\"\" preload=\"none\" width=\"640\" height=\"360\"><track src=\"https://example.org/s.vtt\" kind=\"subtitles\" srclang=\"en\"></video><audio src=\"https://example.org/a.mp3\" controls=\"\"></audio>"_s;
    QTest::newRow("text-level") << u"<abbr title=\"t\">a</abbr><b>b</b><bdi>c</bdi><bdo dir=\"rtl\">d</bdo><cite>e</cite><dfn>f</dfn><i>g</i><mark>h</mark><s>i</s><small>j</small><span lang=\"fr\">k</span><sub>l</sub><sup>m</sup><u>n</u>o<wbr>p<hr>"_s;
    // The no-break space is written as a reference, while accented letters and characters beyond
    // the first Unicode plane stay as they are.
    QTest::newRow("entities-and-unicode") << u"Caf\u00e9 &amp; cr\u00e8me&nbsp;br\u00fbl\u00e9e \U0001F600 &lt;tag&gt;"_s;
    QTest::newRow("div-span-nesting") << u"<div><div><span><b><i>deep</i></b></span></div></div>"_s;
}

void tst_Sanitize::safeMarkupUnchanged()
{
    QFETCH(QString, html);
    // No second pass is needed here: output equal to the input already shows that sanitizing it
    // changes nothing.
    QCOMPARE(sanitize(html, base), html);
}

void tst_Sanitize::structure_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // Dropping an element around others must not leave a nesting that the parser would
    // rebuild otherwise; the inner element is unwrapped instead.
    QTest::newRow("div-in-p-through-button") << u"<p><button><div>a</div></button>b</p>"_s << u"<p>ab</p>"_s;
    // A table start tag may close an open paragraph, so once the button is gone a table directly
    // in the p may not parse back the same. It is unwrapped down to the cell text.
    QTest::newRow("table-in-p-through-button") << u"<p><button><table><tr><td>c</td></tr></table></button></p>"_s
                                               << u"<p>c</p>"_s;
    // The button keeps the inner li from closing the outer one. Without it, a second li start tag
    // would end the first, so the inner li is unwrapped.
    QTest::newRow("li-in-li-through-button") << u"<ul><li><button><li>x</li></button></li></ul>"_s
                                             << u"<ul><li>x</li></ul>"_s;
    QTest::newRow("heading-in-heading") << u"<h1><button><h2>x</h2></button></h1>"_s << u"<h1>x</h1>"_s;
    // The marquee allows one link inside another. Once it is dropped the inner link would close
    // the outer one, so the outer link is kept and the inner one becomes text.
    QTest::newRow("a-in-a-through-marquee") << u"<a href=\"/x\"><marquee><a href=\"/y\">y</a></marquee></a>"_s
                                            << u"<a href=\"https://example.org/x\" rel=\"noopener noreferrer\">y</a>"_s;
    // A table cell has the same shielding effect as the marquee above, but it is kept, so both
    // links can stay nested.
    QTest::newRow("a-in-table-cell-in-a") << u"<a href=\"/x\"><table><tr><td><a href=\"/y\">y</a></td></tr></table></a>"_s
                                          << u"<a href=\"https://example.org/x\" rel=\"noopener noreferrer\"><table><tbody><tr><td><a href=\"https://example.org/y\" rel=\"noopener noreferrer\">y</a></td></tr></tbody></table></a>"_s;
    QTest::newRow("rt-in-rt") << u"<ruby><rt><button><rt>z</rt></button></rt></ruby>"_s << u"<ruby><rt>z</rt></ruby>"_s;
    // Text placed directly in a table is moved in front of it by the parser, and the missing tbody
    // is inserted.
    QTest::newRow("table-text-foster-parented") << u"<table><tr><td>a</td></tr>text</table>"_s
                                                << u"text<table><tbody><tr><td>a</td></tr></tbody></table>"_s;
    // The newline does not follow the pre tag directly, so the parser keeps it. Unwrapping x-a
    // moves it to the front, where the next parse would skip it, so the writer adds one: one
    // newline in, two out.
    QTest::newRow("pre-newline-under-unwrapped") << u"<pre><x-a>\nline</x-a></pre>"_s << u"<pre>\n\nline</pre>"_s;
    // A raw carriage return would be read back as a line feed, so it has to stay a reference.
    QTest::newRow("carriage-return-reference") << u"a&#13;b"_s << u"a&#13;b"_s;
    // A reference may give a control character the parser would replace when written raw.
    QTest::newRow("control-character-reference") << u"a&#1;b&#x9f;c<b title=\"&#11;\">d</b>"_s
                                                 << u"a\ufffdb\u0178c<b title=\"\ufffd\">d</b>"_s;
}

void tst_Sanitize::structure()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    const QString output = sanitize(html, base);
    QCOMPARE(output, expected);
    checkFixedPoint(output, base, Policy());
}

void tst_Sanitize::urls_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    QTest::newRow("relative-path") << u"<a href=\"b/c\">x</a>"_s << u"https://example.org/a/"_s
                                   << u"<a href=\"https://example.org/a/b/c\" rel=\"noopener noreferrer\">x</a>"_s;
    QTest::newRow("dot-segments") << u"<img src=\"../i/./p.png\">"_s << u"https://example.org/a/b/"_s
                                  << u"<img src=\"https://example.org/a/i/p.png\">"_s;
    QTest::newRow("protocol-relative") << u"<img src=\"//cdn.example.net/p.png\">"_s << u"https://example.org/"_s
                                       << u"<img src=\"https://cdn.example.net/p.png\">"_s;
    QTest::newRow("fragment") << u"<a href=\"#fn1\">1</a>"_s << u"https://example.org/post"_s
                              << u"<a href=\"https://example.org/post#fn1\" rel=\"noopener noreferrer\">1</a>"_s;
    // Without a base a relative reference has nothing to resolve against and is kept as written.
    QTest::newRow("no-base-kept-relative") << u"<img src=\"p.png\">"_s << QString() << u"<img src=\"p.png\">"_s;
    // White space around the URL is trimmed, while the space inside it is encoded as %20.
    QTest::newRow("spaces-encoded") << u"<img src=\" a b.png \">"_s << u"https://example.org/"_s
                                    << u"<img src=\"https://example.org/a%20b.png\">"_s;
    // The href has no scheme of its own and takes on that of the base, so the scheme has to be
    // judged after resolving, not on the attribute as written.
    QTest::newRow("base-with-bad-scheme") << u"<a href=\"x\">x</a>"_s << u"javascript:alert(1)//"_s
                                          << u"<a>x</a>"_s;
    QTest::newRow("ftp-magnet-geo-xmpp") << u"<a href=\"ftp://f.example/x\">a</a><a href=\"magnet:?xt=urn:x\">b</a><a href=\"geo:1,2\">c</a><a href=\"xmpp:a@b.example\">d</a>"_s
                                         << QString()
                                         << u"<a href=\"ftp://f.example/x\" rel=\"noopener noreferrer\">a</a><a href=\"magnet:?xt=urn:x\" rel=\"noopener noreferrer\">b</a><a href=\"geo:1,2\" rel=\"noopener noreferrer\">c</a><a href=\"xmpp:a@b.example\" rel=\"noopener noreferrer\">d</a>"_s;
    QTest::newRow("unknown-scheme") << u"<a href=\"steam://run/1\">s</a>"_s << QString() << u"<a>s</a>"_s;
    // A comma inside a candidate's URL belongs to it, so a,b is one URL. The lone comma between
    // the candidates is skipped, and c 2x follows.
    QTest::newRow("srcset-commas-without-base") << u"<img srcset=\"a,b 1x, ,c 2x\">"_s << QString()
                                                << u"<img srcset=\"a,b 1x, c 2x\">"_s;
}

void tst_Sanitize::urls()
{
    QFETCH(QString, html);
    // Hides the page address of the same name at file level, so each row brings its own base. A
    // null string gives an empty QUrl, which means no base.
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const QUrl url(base);
    const QString output = sanitize(html, url);
    QCOMPARE(output, expected);
    checkFixedPoint(output, url, Policy());
}

void tst_Sanitize::css_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("expected"); // the style attribute written, null when dropped

    QTest::newRow("allowed") << u"color: red; font-weight: bold"_s << u"color: red; font-weight: bold"_s;
    // Declarations are judged one at a time, so color stays when position goes. The writer puts a
    // space after the colon.
    QTest::newRow("unlisted-property") << u"color:red;position:fixed"_s << u"color: red"_s;
    // A listed property is not enough: the value is checked too, in any letter case, so the second
    // color goes and the first remains.
    QTest::newRow("url") << u"color: red; background-image: url(x); color: URL(x)"_s << u"color: red"_s;
    QTest::newRow("expression") << u"color: expression(alert(1))"_s << QString();
    QTest::newRow("import") << u"color: red; @import 'x'"_s << u"color: red"_s;
    // The comment is not cut out to give red; the declaration is refused as it stands.
    QTest::newRow("comment") << u"color: re/**/d"_s << QString();
    // The C++ literal yields \75 rl(x). In CSS, \75 is the letter u and the space ends the escape,
    // so the value would read as url(x).
    QTest::newRow("escape") << u"color: \\75 rl(x)"_s << QString();
    QTest::newRow("split-url") << u"color: u\nrl(x)"_s << QString();
    QTest::newRow("unbalanced-quote") << u"color: \"red"_s << QString();
    // The property name is lower-cased, while the value keeps its capital.
    QTest::newRow("property-case") << u"COLOR: Blue"_s << u"color: Blue"_s;
}

void tst_Sanitize::css()
{
    QFETCH(QString, style);
    QFETCH(QString, expected);
    Policy policy;
    policy.setCssProperties({u"color"_s, u"font-weight"_s});
    // The row is escaped because it goes into a quoted attribute; the quote in unbalanced-quote
    // would otherwise end the attribute before the style is looked at.
    const QString html = u"<span style=\""_s + style.toHtmlEscaped() + u"\">t</span>"_s;
    const QString output = sanitize(html, base, policy);
    // Null means that no declaration survived, and then the attribute itself must be missing, not
    // empty.
    if (expected.isNull())
        QCOMPARE(output, u"<span>t</span>"_s);
    else
        QCOMPARE(output, u"<span style=\""_s + expected.toHtmlEscaped() + u"\">t</span>"_s);
    checkFixedPoint(output, base, policy);
}

void tst_Sanitize::iframes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // The tokens that a policy gives an iframe when setIframeSandbox has not been called. They are
    // written after the attributes that are kept.
    const QString sandbox =
        u" sandbox=\"allow-scripts allow-same-origin allow-presentation allow-popups\""_s;
    // Only src and width are kept from the source. The fallback text is dropped with the other
    // attributes.
    QTest::newRow("listed-host") << u"<iframe src=\"https://www.youtube.com/embed/x\" width=\"560\" onload=\"x\" allow=\"camera\" srcdoc=\"x\">fallback</iframe>"_s
                                 << u"<iframe src=\"https://www.youtube.com/embed/x\" width=\"560\""_s + sandbox + u"></iframe>"_s;
    // Hosts are compared without regard to case, and the host is written in lower case.
    QTest::newRow("host-case") << u"<iframe src=\"https://WWW.YouTube.com/embed/x\"></iframe>"_s
                               << u"<iframe src=\"https://www.youtube.com/embed/x\""_s + sandbox + u"></iframe>"_s;
    // The path resolves against the page address that iframes() passes, whose host is not in the
    // list, so the frame goes.
    QTest::newRow("relative-to-listed-host") << u"<iframe src=\"/embed/y\"></iframe>"_s << QString();
    QTest::newRow("other-host") << u"<iframe src=\"https://evil.example/\"></iframe>"_s << QString();
    // The host must match in full; one that merely begins with a listed name does not count.
    QTest::newRow("lookalike-host") << u"<iframe src=\"https://www.youtube.com.evil.example/\"></iframe>"_s
                                    << QString();
    // What stands before the @ is user information, so the real host is the part after it.
    QTest::newRow("userinfo-trick") << u"<iframe src=\"https://www.youtube.com@evil.example/\"></iframe>"_s
                                    << QString();
    QTest::newRow("js-scheme") << u"<iframe src=\"javascript:alert(1)\"></iframe>"_s << QString();
    QTest::newRow("moved-out-of-table") << u"<table><iframe src=\"https://www.youtube.com/embed/x\"></iframe><tr><td>c</td></tr></table>"_s
                                        << u"<iframe src=\"https://www.youtube.com/embed/x\""_s + sandbox
            + u"></iframe><table><tbody><tr><td>c</td></tr></tbody></table>"_s;
    // Without a src there is no host to compare with the list, so srcdoc alone does not keep the
    // frame.
    QTest::newRow("no-src") << u"<iframe srcdoc=\"<script>alert(1)</script>\"></iframe>"_s << QString();
    QTest::newRow("sandbox-replaced") << u"<iframe src=\"https://player.vimeo.com/v\" sandbox=\"allow-top-navigation\"></iframe>"_s
                                      << u"<iframe src=\"https://player.vimeo.com/v\""_s + sandbox + u"></iframe>"_s;
}

void tst_Sanitize::iframes()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    Policy policy;
    // The capitals are deliberate input: the sandbox-replaced row uses the lower-case host and
    // must still match.
    policy.setIframeHosts({u"www.youtube.com"_s, u"Player.Vimeo.com"_s});
    const QString output = sanitize(html, QUrl(u"https://blog.example/"_s), policy);
    QCOMPARE(output, expected.isNull() ? u""_s : expected);
    // A different base from the first pass makes no difference, since the src values kept are
    // absolute by now.
    checkFixedPoint(output, base, policy);
}

void tst_Sanitize::policySetters()
{
    Policy policy;
    QVERIFY(policy.allowsElement(u"p"_s));
    QVERIFY(!policy.allowsElement(u"section"_s));
    // Names are taken in any letter case, so Article allows article. Elements that may not be
    // allowed are passed over without affecting the others in the list.
    policy.allowElements({u"section"_s, u"Article"_s, u"script"_s, u"form"_s, u"svg"_s});
    QVERIFY(policy.allowsElement(u"section"_s));
    QVERIFY(policy.allowsElement(u"article"_s));
    QVERIFY(!policy.allowsElement(u"script"_s)); // never, whatever is asked
    QVERIFY(!policy.allowsElement(u"form"_s));
    // SVG has its own switch, setSvgAllowed, and cannot be let in by element name.
    QVERIFY(!policy.allowsElement(u"svg"_s));
    QCOMPARE(sanitize(u"<section><p>a</p></section><script>x</script>"_s, base, policy),
             u"<section><p>a</p></section>"_s);
    // The steps up to the URL schemes build on one policy object, so section stays allowed from
    // here on and p stays off. A disallowed p is unwrapped and its text stays.
    policy.disallowElements({u"p"_s});
    QCOMPARE(sanitize(u"<p>a <b>b</b></p>"_s, base, policy), u"a <b>b</b>"_s);

    // Of these four only class is accepted. Handlers, style and srcdoc cannot be allowed by name,
    // even in capitals; style depends on the list given to setCssProperties.
    policy.allowAttributes(u"span"_s, {u"class"_s, u"onclick"_s, u"STYLE"_s, u"srcdoc"_s});
    QVERIFY(policy.allowsAttribute(u"span"_s, u"class"_s));
    QVERIFY(!policy.allowsAttribute(u"span"_s, u"onclick"_s));
    QVERIFY(!policy.allowsAttribute(u"span"_s, u"style"_s));
    QVERIFY(!policy.allowsAttribute(u"b"_s, u"class"_s));
    // The star stands for all elements, so b has id from here on although it was not named.
    policy.allowAttributes(u"*"_s, {u"id"_s});
    QVERIFY(policy.allowsAttribute(u"b"_s, u"id"_s));
    QCOMPARE(sanitize(u"<span class=\"c\" id=\"i\" onclick=\"x\">t</span>"_s, base, policy),
             u"<span class=\"c\" id=\"i\">t</span>"_s);
    // Takes back the id allowed for all elements above, and also title, which the default policy
    // allows.
    policy.disallowAttributes(u"*"_s, {u"title"_s, u"id"_s});
    QCOMPARE(sanitize(u"<b title=\"t\" id=\"i\">t</b>"_s, base, policy), u"<b>t</b>"_s);
    policy.disallowAttributes(u"img"_s, {u"src"_s});
    QCOMPARE(sanitize(u"<img src=\"/a.png\" alt=\"a\">"_s, base, policy), u"<img alt=\"a\">"_s);

    // The list is lower-cased, and javascript and data are left out even when asked for. That
    // leaves https alone, so the http and mailto links below lose their href.
    policy.setUrlSchemes({u"HTTPS"_s, u"javascript"_s, u"data"_s});
    QCOMPARE(policy.urlSchemes(), QStringList{u"https"_s});
    QCOMPARE(sanitize(u"<a href=\"http://e.example/\">a</a><a href=\"mailto:x@y.z\">b</a>"_s, base, policy),
             u"<a>a</a><a>b</a>"_s);

    Policy images;
    QVERIFY(!images.dataImagesAllowed());
    images.setDataImagesAllowed(true);
    // The switch covers bitmap images in an img. An SVG data URL can carry script and is refused,
    // and a link does not get a data URL even for a PNG.
    QCOMPARE(sanitize(u"<img src=\"data:image/png;base64,iVBO\"><img src=\"data:image/svg+xml,<svg onload=alert(1)>\"><a href=\"data:image/png;base64,iVBO\">a</a>"_s,
                      base, images),
             u"<img src=\"data:image/png;base64,iVBO\"><img><a>a</a>"_s);

    Policy copy = images;
    copy.setDataImagesAllowed(false);
    QVERIFY(images.dataImagesAllowed()); // copies are independent
    copy.setIframeHosts({u"Www.YouTube.com"_s});
    QCOMPARE(copy.iframeHosts(), QStringList{u"www.youtube.com"_s});
    // Surrounding white space is trimmed before the tokens are stored.
    copy.setIframeSandbox(u"  allow-scripts  "_s);
    QCOMPARE(copy.iframeSandbox(), u"allow-scripts"_s);
    copy.setCssProperties({u"Color"_s});
    QCOMPARE(copy.cssProperties(), QStringList{u"color"_s});
    QVERIFY(!copy.svgAllowed() && !copy.mathMlAllowed());
    copy.setSvgAllowed(true);
    copy.setMathMlAllowed(true);
    QVERIFY(copy.svgAllowed() && copy.mathMlAllowed());
    QVERIFY(!images.svgAllowed());
    QVERIFY(Policy::feedDefault().allowedElements().contains(u"video"_s));
}

void tst_Sanitize::strictPolicy()
{
    const Policy strict = Policy::strict();
    QVERIFY(!strict.allowsElement(u"img"_s));
    QVERIFY(!strict.allowsElement(u"table"_s));
    // Paragraphs and tables are unwrapped here, so A and the cell text c remain, while the image
    // and the video leave nothing. Links and bold text are kept.
    QCOMPARE(sanitize(u"<p>A <b>b</b> <a href=\"/x\">x</a><img src=\"i.png\"><table><tr><td>c</td></tr></table><video src=v></video></p>"_s,
                      base, strict),
             u"A <b>b</b> <a href=\"https://example.org/x\" rel=\"noopener noreferrer\">x</a>c"_s);
}

void tst_Sanitize::plainTextFastPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("words") << u"Just a title"_s;
    // An HTML parser turns both CR LF and a lone CR into LF, so the shortcut has to do the same.
    QTest::newRow("line-breaks") << u"a\r\nb\rc\nd"_s;
    // The NUL lies inside the literal and the text goes on after it, so the shortcut must treat
    // such characters as the parser does and not stop there.
    QTest::newRow("controls-nul-nbsp") << u"a\u0001b\0c\u00a0d\u0085e\uffff"_s;
    QTest::newRow("quotes-gt") << u"\"q\" > 'p'"_s;
    QTest::newRow("white-space") << u"  \t  "_s;
}

// Text without markup skips the parser: it must come out as the parser would make it.
void tst_Sanitize::plainTextFastPath()
{
    QFETCH(QString, text);
    // The empty comment forces the second call through the parser but adds nothing to the output,
    // so both calls must give the same text.
    QCOMPARE(sanitize(text, base), sanitize(u"<!---->"_s + text, base));
}

void tst_Sanitize::deepNestingAndSize()
{
    // Any depth gives a result, and the text inside survives.
    for (const QString &open : {u"<div>"_s, u"<b>"_s, u"<a href=x>"_s, u"<table><tr><td>"_s,
                                u"<p><button>"_s, u"<svg><g>"_s, u"<div/>"_s}) {
        // The last prefix, <div/>, nests like the first: HTML ignores the slash on an element that
        // is not void.
        const QString html = open.repeated(20000) + u"deep"_s; // far beyond the parser's bound
        const QString output = sanitize(html, base, everythingOptional());
        // The SVG row is exempt from the text check and has only to return and stay stable. The
        // prefix is the message, since a loop has no row name to report.
        QVERIFY2(output.contains(u"deep"_s) || open == u"<svg><g>"_s, qPrintable(open));
        checkFixedPoint(output, base, everythingOptional());
    }
    // This is about width, not depth: 20000 paragraphs side by side, none of which may be lost.
    const QString wide = u"<p>para <b>bold</b> <a href=\"/x\">link</a></p>"_s.repeated(20000);
    QCOMPARE(sanitize(wide, base).count(u"<p>"_s), 20000);
}

void tst_Sanitize::emptyInput()
{
    // A null input gives an empty string that is not null; the next line alone would accept
    // either.
    QVERIFY(!sanitize(QString(), base).isNull());
    QVERIFY(sanitize(QString(), base).isEmpty());
    QCOMPARE(sanitize(u"<script>x</script><!-- c -->"_s, base), u""_s);
}

// The class with Q_OBJECT is defined in this source file, so the code that moc generates for it
// has to be included after it.
QTEST_GUILESS_MAIN(tst_Sanitize)
#include "tst_sanitize.moc"
