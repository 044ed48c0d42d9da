/*
 * Pins what ElementWrapper, resolveUri() and appendChildMarkup() return for small XML documents
 * held in the code. A slot ending in _data fills a table, and the slot of the same name then runs
 * once per row and fetches the columns by name, so the two must agree on names and types. Parsed
 * elements come from dom(), except in markup(), whose rows choose the parser mode; two tests build
 * their trees node by node. The rows of resolveUri_data() fix the results of resolution, and
 * completeURIFastPath() then demands the same results from the wrapper.
 */
#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>

#include "core/markupwriter_p.h"
#include "core/uri_p.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomEntityReference>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::ElementWrapper;

// QTest runs the private slots in the order declared here and calls a name ending in _data only to
// fill the table of its partner. A table needs the exact name of its test plus _data, or the test
// runs once without rows and its QFETCH finds nothing.
class tst_ElementWrapper : public QObject
{
    Q_OBJECT

private slots:
    void nullWrapper();
    void identity();
    void xmlBase_data();
    void xmlBase();
    void xmlLang();
    void completeURI_data();
    void completeURI();
    void completeURIFastPath_data();
    void completeURIFastPath();
    void resolveUri_data();
    void resolveUri();
    void childLookups();
    void childNodesAsXML();
    void markup_data();
    void markup();
    void markupOfBuiltTree();
    void namespaces();

private:
    // The result of setContent() is not looked at, so callers must pass well-formed XML. markup(),
    // which parses for itself, verifies it instead.
    static QDomDocument dom(const QByteArray &xml)
    {
        QDomDocument doc;
        // The second argument turns namespace processing on. The rows that put f:base or a plain
        // base beside xml:base depend on it, since only the namespace tells those attributes
        // apart.
        doc.setContent(xml, true);
        return doc;
    }
    // Element reached by following first-child elements `depth` times from the root.
    static QDomElement descend(const QDomDocument &doc, int depth)
    {
        QDomElement e = doc.documentElement();
        // Depth 0 gives the root itself. In the nested document of xmlBase_data(), depth 3 goes r,
        // c, g, x. A step past the last level gives a null element, and further steps stay null.
        for (int i = 0; i < depth; ++i)
            e = e.firstChildElement();
        return e;
    }
};

// A default-constructed wrapper has no element, and every lookup must still answer. Markup and
// element text must be null; for base and language the test asks only for emptiness.
void tst_ElementWrapper::nullWrapper()
{
    const ElementWrapper wrapper;
    QVERIFY(wrapper.isNull());
    QVERIFY(wrapper.xmlBase().isEmpty());
    QVERIFY(wrapper.xmlLang().isEmpty());
    QVERIFY(wrapper.childNodesAsXML().isNull());
    QVERIFY(wrapper.elementsByTagName(u"a"_s).isEmpty());
    QVERIFY(wrapper.elementsByTagNameNS(QString(), u"a"_s).isEmpty());
    QVERIFY(wrapper.extractElementText(u"a"_s).isNull());
    QVERIFY(wrapper.firstElementByTagNameNS(QString(), u"a"_s).isNull());
    QVERIFY(!wrapper.hasAttribute(u"a"_s));
}

// Both elements have the same name and the same text, so a comparison by content would call them
// equal. Equality must mean the same node, even through two separate wrappers.
void tst_ElementWrapper::identity()
{
    const QDomDocument doc = dom("<r><a>same</a><a>same</a></r>");
    const QDomElement first = doc.documentElement().firstChildElement();
    QVERIFY(ElementWrapper(first) == ElementWrapper(first));
    QVERIFY(!(ElementWrapper(first) == ElementWrapper(first.nextSiblingElement())));
}

void tst_ElementWrapper::xmlBase_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    // Each declared base is relative to the one above: a/ on c gives root/a/, and b/ on g then
    // gives root/a/b/. The x at depth 3 declares none and takes over what g has.
    const QByteArray nested = "<r xml:base='http://example.org/root/'><c xml:base='a/'>"
                              "<g xml:base='b/'><x/></g></c></r>";
    QTest::newRow("root") << nested << 0 << u"http://example.org/root/"_s;
    QTest::newRow("child") << nested << 1 << u"http://example.org/root/a/"_s;
    QTest::newRow("grandchild") << nested << 2 << u"http://example.org/root/a/b/"_s;
    QTest::newRow("inherited-by-undeclared") << nested << 3 << u"http://example.org/root/a/b/"_s;
    QTest::newRow("inner-absolute-replaces")
            << QByteArray("<r xml:base='http://a.example/x/'><c xml:base='http://b.example/y/'>"
                          "<g xml:base='z/'/></c></r>")
            << 2 << u"http://b.example/y/z/"_s;
    // A base starting with a slash keeps scheme and host but replaces the whole path: /x/y/
    // becomes /top/.
    QTest::newRow("host-relative") << QByteArray("<r xml:base='http://a.example/x/y/'>"
                                                 "<c xml:base='/top/'/></r>")
                                   << 1 << u"http://a.example/top/"_s;
    // The expected string is null, not just empty. xmlBase() compares that too, so u""_s would
    // fail here.
    QTest::newRow("none") << QByteArray("<r><c/></r>") << 1 << QString();
    // Attributes named "base" outside the XML namespace are no base, in either order.
    QTest::newRow("other-namespace-base-after")
            << QByteArray("<r xmlns:f='urn:f' xml:base='http://a.example/x/' f:base='http://f/'/>")
            << 0 << u"http://a.example/x/"_s;
    QTest::newRow("other-namespace-base-before")
            << QByteArray("<r xmlns:f='urn:f' f:base='http://f/' xml:base='http://a.example/x/'/>")
            << 0 << u"http://a.example/x/"_s;
    QTest::newRow("plain-base-attribute")
            << QByteArray("<r xml:base='http://a.example/x/'><c base='http://plain/'/></r>") << 1
            << u"http://a.example/x/"_s;
}

void tst_ElementWrapper::xmlBase()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, depth);
    QFETCH(QString, expected);
    const QDomDocument doc = dom(xml);
    const ElementWrapper wrapper(descend(doc, depth));
    QCOMPARE(wrapper.xmlBase(), expected);
    // QCOMPARE takes a null and an empty QString as equal, so the nullness needs its own check. It
    // also asks the same wrapper a second time, after the first call has had its chance to store
    // the answer.
    QCOMPARE(wrapper.xmlBase().isNull(), expected.isNull());
}

// The language comes from the nearest ancestor that declares one: b gets "en" from r across a,
// while d gets "de" from c, which hides the "en" of r. Without a declaration the result is null.
void tst_ElementWrapper::xmlLang()
{
    const QDomDocument doc = dom("<r xml:lang='en'><a><b/></a><c xml:lang='de'><d/></c></r>");
    const QDomElement root = doc.documentElement();
    QCOMPARE(ElementWrapper(root.firstChildElement().firstChildElement()).xmlLang(), u"en"_s);
    QCOMPARE(ElementWrapper(root.lastChildElement().firstChildElement()).xmlLang(), u"de"_s);
    QVERIFY(ElementWrapper(dom("<r><a/></r>").documentElement().firstChildElement())
                    .xmlLang()
                    .isNull());
    // Copies share the cache: a later DOM change is not seen by either.
    ElementWrapper wrapper(root);
    // The copy must be made before the first xmlLang() call. A cache copied by value would still
    // be empty at this point, and the last comparison would then read "fr".
    const ElementWrapper copy = wrapper;
    // This call fills the cache and so must come before the attribute changes. The copy itself is
    // not asked until afterwards.
    QCOMPARE(wrapper.xmlLang(), u"en"_s);
    // root is const, so a second handle does the writing. QDomElement handles refer to the same
    // node, and the change therefore reaches the element that both wrappers hold.
    QDomElement(root).setAttributeNS(Orvelle::xmlNamespace(), u"xml:lang"_s, u"fr"_s);
    QCOMPARE(copy.xmlLang(), u"en"_s);
}

void tst_ElementWrapper::completeURI_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("expected");
    const QByteArray withBase = "<r xml:base='http://example.org/blog/'/>";
    // The base ends in a slash, so its whole path is kept and post/1 goes behind it.
    QTest::newRow("relative") << withBase << u"post/1"_s << u"http://example.org/blog/post/1"_s;
    QTest::newRow("absolute-ignores-base") << withBase << u"https://other.example/x"_s
                                           << u"https://other.example/x"_s;
    // The base is not consulted for an absolute reference, but its dot segments still go.
    QTest::newRow("absolute-dot-segments") << withBase << u"https://other.example/a/../b"_s
                                           << u"https://other.example/b"_s;
    QTest::newRow("host-relative") << withBase << u"/x"_s << u"http://example.org/x"_s;
    // An empty reference stands for the base itself. Where there is no base either, as in the last
    // row, the result stays empty.
    QTest::newRow("empty-gives-base") << withBase << u""_s << u"http://example.org/blog/"_s;
    QTest::newRow("no-base-relative") << QByteArray("<r/>") << u"a/b"_s << u"a/b"_s;
    QTest::newRow("no-base-empty") << QByteArray("<r/>") << u""_s << u""_s;
}

void tst_ElementWrapper::completeURI()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, uri);
    QFETCH(QString, expected);
    // The temporary document lives until the end of the full statement, so the element is still in
    // its tree while completeURI() looks for a base.
    QCOMPARE(ElementWrapper(dom(xml).documentElement()).completeURI(uri), expected);
}

// Plain http(s) URLs and absolute paths take a short way: every pair must give what the full
// resolution gives.
void tst_ElementWrapper::completeURIFastPath_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("uri");
    // Beside plain hosts there are bases with a port, a user, an escape, dot segments, a query, a
    // fragment or a malformed host. The null string stands for an element without xml:base.
    const QStringList bases = {
        QString(), u"https://blog.example.org/"_s, u"http://example.org"_s,
        u"https://example.org/a/b/c?x=1"_s, u"https://example.org/a/../b/"_s,
        u"HTTPS://Example.ORG/"_s, u"https://example.org:8080/x/"_s, u"ftp://example.org/"_s,
        u"https://user@example.org/"_s, u"https://192.168.0.1/"_s, u"https://xn--bcher-kva.de/"_s,
        u"https://ex%41mple.org/"_s, u"https://example.org/%7Euser/"_s, u"/relative/base/"_s,
        u"https://example.org/#frag"_s, u"https://-bad.example/"_s, u"https://example..org/"_s,
    };
    // Many entries differ from a plain URL or absolute path by one feature, such as a dot segment,
    // an empty query, a trailing dot in the host or a character beyond ASCII. A short way that
    // accepts too much shows up as a difference from the full resolution.
    const QStringList uris = {
        u"https://cdn.example.org/season-0.mp3"_s, u"http://example.org"_s,
        u"https://example.org/"_s, u"https://example.org/a/b/"_s, u"https://example.org/a//b"_s,
        u"https://example.org/a/./b"_s, u"https://example.org/a/../b"_s,
        u"https://example.org/a/.."_s, u"https://example.org/a?x=1&y=2"_s,
        u"https://example.org/a?"_s, u"https://example.org/a?x=%20"_s, u"https://example.org?x=1"_s,
        u"https://example.org/a#top"_s, u"https://Example.org/a"_s,
        u"https://example.org/A_b~c-d.e"_s,
        u"https://example.org/caf\u00e9"_s, u"https://example.org/a b"_s,
        u"https://example.org:443/a"_s, u"https://10.0.0.1/a"_s, u"https://a.1/x"_s,
        u"https://xn--bcher-kva.de/"_s, u"https://example.org./a"_s, u"https://-a.org/"_s,
        u"https://a-.org/"_s, u"https:///a"_s, u"https://"_s, u"mailto:a@example.org"_s,
        u"/2024/03/season-0"_s, u"/"_s, u"/a/b/"_s, u"/a//b"_s, u"//cdn.example.org/a"_s,
        u"/a/./b"_s, u"/a/../b"_s, u"/.."_s, u"/a?x=1&y=2"_s, u"/a?"_s, u"/a#frag"_s,
        u"/a%20b"_s, u"/caf\u00e9"_s, u"relative/path"_s, u"../up"_s, u"?q=1"_s, u"#frag"_s,
        u""_s,
    };
    for (const QString &base : bases) {
        for (const QString &uri : uris)
            QTest::addRow("%s + %s", qPrintable(base.isNull() ? u"(none)"_s : base),
                          qPrintable(uri))
                    << base << uri;
    }
}

// The expected value is computed, not written down, so this proves agreement with resolveUri() and
// not that the result is right. The fixed strings in resolveUri_data() do that.
void tst_ElementWrapper::completeURIFastPath()
{
    QFETCH(QString, base);
    QFETCH(QString, uri);
    QDomDocument doc;
    QDomElement root = doc.createElement(u"r"_s);
    doc.appendChild(root);
    // For the null base no attribute is set at all, which differs from xml:base="". Setting it in
    // code also spares the bases any escaping for XML.
    if (!base.isNull())
        root.setAttributeNS(Orvelle::xmlNamespace(), u"xml:base"_s, base);
    const QString effectiveBase = Orvelle::resolveUri(QString(), base); // as xmlBase() has it
    QCOMPARE(ElementWrapper(root).completeURI(uri), Orvelle::resolveUri(effectiveBase, uri));
}

void tst_ElementWrapper::resolveUri_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    // RFC 3986, section 5.4: the normal and the abnormal examples.
    const QString rfc = u"http://a/b/c/d;p?q"_s;
    const QList<std::pair<const char *, const char *>> examples = {
        { "g:h", "g:h" }, { "g", "http://a/b/c/g" }, { "./g", "http://a/b/c/g" },
        { "g/", "http://a/b/c/g/" }, { "/g", "http://a/g" }, { "//g", "http://g" },
        { "?y", "http://a/b/c/d;p?y" }, { "g?y", "http://a/b/c/g?y" },
        { "#s", "http://a/b/c/d;p?q#s" }, { "g#s", "http://a/b/c/g#s" },
        { "g?y#s", "http://a/b/c/g?y#s" }, { ";x", "http://a/b/c/;x" },
        { "g;x", "http://a/b/c/g;x" }, { "g;x?y#s", "http://a/b/c/g;x?y#s" },
        { "", "http://a/b/c/d;p?q" }, { ".", "http://a/b/c/" }, { "./", "http://a/b/c/" },
        { "..", "http://a/b/" }, { "../", "http://a/b/" }, { "../g", "http://a/b/g" },
        { "../..", "http://a/" }, { "../../", "http://a/" }, { "../../g", "http://a/g" },
        { "../../../g", "http://a/g" }, { "../../../../g", "http://a/g" },
        { "/./g", "http://a/g" }, { "/../g", "http://a/g" }, { "g.", "http://a/b/c/g." },
        { ".g", "http://a/b/c/.g" }, { "g..", "http://a/b/c/g.." }, { "..g", "http://a/b/c/..g" },
        { "./../g", "http://a/b/g" }, { "./g/.", "http://a/b/c/g/" },
        { "g/./h", "http://a/b/c/g/h" }, { "g/../h", "http://a/b/c/h" },
        { "g;x=1/./y", "http://a/b/c/g;x=1/y" }, { "g;x=1/../y", "http://a/b/c/y" },
        { "g?y/./x", "http://a/b/c/g?y/./x" }, { "g?y/../x", "http://a/b/c/g?y/../x" },
        { "g#s/./x", "http://a/b/c/g#s/./x" }, { "g#s/../x", "http://a/b/c/g#s/../x" },
        { "http:g", "http:g" },
    };
    for (const auto &[reference, expected] : examples)
        QTest::addRow("rfc3986-%s", reference)
                << rfc << QString::fromLatin1(reference) << QString::fromLatin1(expected);
    // Case and percent escapes stay as written; so does a blank.
    QTest::newRow("issue-25-escapes-and-case")
            << u"http://Example.COM/blog/x/"_s << u"../a%7eb c"_s
            << u"http://Example.COM/blog/a%7eb c"_s;
    QTest::newRow("scheme-case-kept") << u"http://a/b/"_s << u"HTTP://X/y"_s << u"HTTP://X/y"_s;
    QTest::newRow("base-without-path") << u"http://a"_s << u"g"_s << u"http://a/g"_s;
    QTest::newRow("base-fragment-dropped") << u"http://a/b#f"_s << u"g"_s << u"http://a/g"_s;
    // With nothing to climb from, the leading dots must stay. Removing them would make ../g point
    // to another place once a base is known.
    QTest::newRow("no-base-relative") << QString() << u"../g"_s << u"../g"_s;
    // An absolute reference has its dot segments removed even without a base: b and the .. after
    // it cancel out.
    QTest::newRow("no-base-absolute-dots") << QString() << u"http://a/b/../g"_s
                                           << u"http://a/g"_s;
    // The base need not be absolute. The result is then relative as well.
    QTest::newRow("relative-base") << u"a/"_s << u"b/"_s << u"a/b/"_s;
    // The empty host must survive as three slashes, and the last segment feed.xml gives way to the
    // reference.
    QTest::newRow("file-base") << u"file:///srv/feeds/feed.xml"_s << u"img/a.png"_s
                               << u"file:///srv/feeds/img/a.png"_s;
    QTest::newRow("mailto-reference") << u"http://a/b"_s << u"mailto:x@y"_s << u"mailto:x@y"_s;
}

void tst_ElementWrapper::resolveUri()
{
    QFETCH(QString, base);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(Orvelle::resolveUri(base, reference), expected);
}

void tst_ElementWrapper::childLookups()
{
    // One title has no namespace, one is in urn:x, one is a level deeper, and the comment only
    // contains the word. Each tells a wrong match apart by count or by text.
    const QDomDocument doc = dom("<r xmlns:x='urn:x'><title>  text\n</title><x:title>x</x:title>"
                                 "<a><title>deep</title></a><!-- title --></r>");
    const ElementWrapper wrapper(doc.documentElement());
    // The first match in document order wins and its text is trimmed: two leading blanks and a
    // line feed go.
    QCOMPARE(wrapper.extractElementText(u"title"_s), u"text"_s);
    QCOMPARE(wrapper.extractElementTextNS(u"urn:x"_s, u"title"_s), u"x"_s);
    // A null namespace means elements in no namespace, not any namespace. For a namespace that
    // does not occur the result is null, not the text of a near match.
    QCOMPARE(wrapper.extractElementTextNS(QString(), u"title"_s), u"text"_s);
    QVERIFY(wrapper.extractElementTextNS(u"urn:y"_s, u"title"_s).isNull());
    QVERIFY(wrapper.extractElementText(u"missing"_s).isNull());
    // Local name in any namespace, prefixed or not; never grandchildren.
    QCOMPARE(wrapper.elementsByTagName(u"title"_s).size(), 2);
    QCOMPARE(wrapper.elementsByTagNameNS(u"urn:x"_s, u"title"_s).size(), 1);
    QCOMPARE(wrapper.elementsByTagNameNS(u"urn:x"_s, u"title"_s).first().text(), u"x"_s);
    // Started from a, the title that was too deep for the root is a direct child and is found.
    QCOMPARE(ElementWrapper(doc.documentElement().firstChildElement(u"a"_s))
                     .elementsByTagName(u"title"_s)
                     .size(),
             1);
    // There is an element a, but in no namespace. Name and namespace must both match.
    QVERIFY(wrapper.firstElementByTagNameNS(u"urn:x"_s, u"a"_s).isNull());
}

// The first p inherits its base from r and must carry it in the text, since the text is later read
// apart from the tree. The second p declares its own, which must not be overwritten or doubled.
void tst_ElementWrapper::childNodesAsXML()
{
    const QDomDocument doc = dom("<r xml:base='http://example.org/'><c><p>one</p>"
                                 "<p xml:base='http://other.example/'>two</p></c>"
                                 "<t>  a &amp; b  </t></r>");
    const QDomElement c = doc.documentElement().firstChildElement(u"c"_s);
    const QString xml = ElementWrapper::childNodesAsXML(c);
    // The xml prefix is bound by definition: no declaration goes with the attribute.
    QCOMPARE(xml, u"<p xml:base=\"http://example.org/\">one</p>"
                  "<p xml:base=\"http://other.example/\">two</p>"_s);
    // The base goes into the text only: reading leaves the tree, which other threads may be
    // reading, as it was.
    QVERIFY(!c.firstChildElement().hasAttributeNS(Orvelle::xmlNamespace(), u"base"_s));
    // A second run must give the same text. Had the first one left something in the tree, it would
    // show here.
    QCOMPARE(ElementWrapper::childNodesAsXML(c), xml);
    // Text alone has no element to carry the base, so none appears. The surrounding blanks go, and
    // the ampersand is escaped again.
    QCOMPARE(ElementWrapper(doc.documentElement().firstChildElement(u"t"_s)).childNodesAsXML(),
             u"a &amp; b"_s);
}

// Children of the document element written as markup. The cases pin the output of what
// the writer decides on its own: attribute order, declarations, prefixes, void elements.
void tst_ElementWrapper::markup_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Handed to the parser, not to the writer: false leaves names such as h:p whole and
    // declarations as ordinary attributes.
    QTest::addColumn<bool>("namespaces");
    QTest::addColumn<bool>("declare");
    // Goes onto top-level elements that have no xml:base of their own. A null string writes none.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");

    // The declaration for the element's own name comes first. The others are sorted in among the
    // attributes by full name, so xmlns:b stands between xml:lang and z.
    QTest::newRow("attributes-sorted-with-declarations")
        << QByteArray("<r xmlns='urn:r'><p z='1' a='2' xmlns:b='urn:b' b:x='3' m='&quot;4&quot;' "
                      "xml:lang='en' b:a='5'/></r>")
        << true << true << QString()
        << u"<p xmlns=\"urn:r\" a=\"2\" b:a=\"5\" b:x=\"3\" m=\"&quot;4&quot;\" "
           "xml:lang=\"en\" xmlns:b=\"urn:b\" z=\"1\"></p>"_s;
    // Eleven attributes arrive in reverse order. Line feed, tab and carriage return are written as
    // character references, because a parser would turn the raw characters in a value into blanks.
    QTest::newRow("many-attributes")
        << QByteArray("<r><e a9='9' a8='8' a7='7' a6='6' a5='5' a4='4' a3='3' a2='2' a1='1' "
                      "a0='0' b='&#10;&#9;&#13;&lt;&amp;&gt;'/></r>")
        << true << true << QString()
        << u"<e a0=\"0\" a1=\"1\" a2=\"2\" a3=\"3\" a4=\"4\" a5=\"5\" a6=\"6\" a7=\"7\" a8=\"8\" "
           "a9=\"9\" b=\"&#10;&#9;&#13;&lt;&amp;&gt;\"></e>"_s;
    QTest::newRow("attributes-sorted-by-code-unit")
        << QByteArray("<r><e z='1' Z='2' \xc3\xa9='3' ab='4' a='5'/></r>")
        << true << true << QString()
        << u"<e Z=\"2\" a=\"5\" ab=\"4\" z=\"1\" \u00e9=\"3\"></e>"_s;
    // After c ends, urn:a is the default again and e needs no declaration. After a ends nothing is
    // in force, so f must declare urn:a anew.
    QTest::newRow("declared-again-after-scope-ends")
        << QByteArray("<r><a xmlns='urn:a'><b/><c xmlns='urn:c'><d/></c><e/></a>"
                      "<f xmlns='urn:a'/>t</r>")
        << true << true << QString()
        << u"<a xmlns=\"urn:a\"><b></b><c xmlns=\"urn:c\"><d></d></c><e></e></a>"
           "<f xmlns=\"urn:a\"></f>t"_s;
    // b has no namespace but stands where urn:r is the default, so it needs xmlns="" to leave it.
    // c stays inside that, and d is back under urn:r without a word.
    QTest::newRow("no-namespace-inside-default")
        << QByteArray("<r xmlns='urn:r'><a><b xmlns=''><c/></b><d/></a></r>")
        << true << true << QString()
        << u"<a xmlns=\"urn:r\"><b xmlns=\"\"><c></c></b><d></d></a>"_s;
    // The declarations sit on r, which is not written, so they move to the elements that use them.
    // x:a declares y as well, for its attribute, and that covers y:c inside; x:d is outside and
    // declares x again.
    QTest::newRow("prefixes-kept-and-declared-once")
        << QByteArray("<r xmlns:x='urn:x' xmlns:y='urn:y'><x:a y:k='1'><x:b><y:c x:k='2'/>"
                      "</x:b></x:a><x:d/></r>")
        << true << true << QString()
        << u"<x:a xmlns:x=\"urn:x\" xmlns:y=\"urn:y\" y:k=\"1\"><x:b><y:c x:k=\"2\"></y:c>"
           "</x:b></x:a><x:d xmlns:x=\"urn:x\"></x:d>"_s;
    // p already stands for urn:1 here. Knowing only that the prefix is declared is not enough: its
    // URI must match too, or p:k would land in the wrong namespace.
    QTest::newRow("prefix-bound-again-to-another-uri")
        << QByteArray("<r xmlns:p='urn:1'><p:a><b xmlns:p='urn:2' p:k='v'/></p:a></r>")
        << true << true << QString()
        << u"<p:a xmlns:p=\"urn:1\"><b p:k=\"v\" xmlns:p=\"urn:2\"></b></p:a>"_s;
    // The element can drop its prefix for a default declaration, but an attribute without a prefix
    // is in no namespace. So h:title keeps it, and the same URI is declared twice.
    QTest::newRow("xhtml-prefix-dropped-attribute-prefix-kept")
        << QByteArray("<r xmlns:h='http://www.w3.org/1999/xhtml'><h:p h:title='t'>x</h:p></r>")
        << true << true << QString()
        << u"<p xmlns=\"http://www.w3.org/1999/xhtml\" h:title=\"t\" "
           "xmlns:h=\"http://www.w3.org/1999/xhtml\">x</p>"_s;
    // A void element has no end tag to hold content, so what BR contains is written after it and
    // not lost. brr only begins like one and gets an end tag.
    QTest::newRow("void-elements-any-case-children-follow")
        << QByteArray("<r><BR>x<b>y</b></BR>z<Img src='a'/><brr/><col/></r>")
        << true << true << QString()
        << u"<BR/>x<b>y</b>z<Img src=\"a\"/><brr></brr><col/>"_s;
    // Each of the thirteen, and names one letter off, or one too long or short, that are not.
    QTest::newRow("issue-24-every-void-element-and-near-misses")
        << QByteArray("<r><area/><base/><br/><col/><embed/><hr/><img/><input/><link/><meta/>"
                      "<source/><track/><wbr/><are/><bases/><b/><cols/><embe/><h/><im/><inputs/>"
                      "<lnk/><metas/><sources/><tracks/><wb/><brr/></r>")
        << true << true << QString()
        << u"<area/><base/><br/><col/><embed/><hr/><img/><input/><link/><meta/><source/>"
           "<track/><wbr/><are></are><bases></bases><b></b><cols></cols><embe></embe><h></h>"
           "<im></im><inputs></inputs><lnk></lnk><metas></metas><sources></sources>"
           "<tracks></tracks><wb></wb><brr></brr>"_s;
    // Names compare as QString compares them ignoring case: the Kelvin sign matches "k".
    QTest::newRow("void-names-beyond-ascii")
        << QByteArray("<r><lin\xe2\x84\xaa/><l\xc3\xafnk/></r>")
        << true << true << QString() << u"<lin\u212a/><l\u00efnk></l\u00efnk>"_s;
    // The parser drops text that is only blanks: "\n" stands beside other characters here.
    QTest::newRow("leading-newline-doubled")
        << QByteArray("<r><pre><![CDATA[\nc]]></pre><TEXTAREA>\nt</TEXTAREA><listing>\nl</listing>"
                      "<pre><b/>\nx</pre><p>\np</p></r>")
        << true << true << QString()
        << u"<pre>\n\nc</pre><TEXTAREA>\n\nt</TEXTAREA><listing>\n\nl</listing>"
           "<pre><b></b>\nx</pre><p>\np</p>"_s;
    // An HTML parser ends a comment at once when > or -> follows the opening, so a blank goes in
    // between; c needs none. The carriage return is written as a reference, since a raw one would
    // be read back as a line feed.
    QTest::newRow("comments-that-would-end-early")
        << QByteArray("<r><!-->a--><!--->b--><!--c-->&#13;x</r>")
        << true << true << QString()
        << u"<!-- >a--><!-- ->b--><!--c-->&#13;x"_s;
    QTest::newRow("entities-expanded")
        << QByteArray("<!DOCTYPE r [<!ENTITY e '<b a=\"1\">x &amp; y</b>'>]><r>[&e;]</r>")
        << true << true << QString() << u"[<b a=\"1\">x &amp; y</b>]"_s;
    // Only a and d receive the base: b is nested, c has its own, and text and comments cannot
    // carry one. Its quotes and ampersand are escaped, and on d it is sorted in after k.
    QTest::newRow("base-on-top-level-elements-only")
        << QByteArray("<r>t<a><b/></a><c xml:base='own/'/><!--n--><d k='v'/></r>")
        << true << true << u"http://e.example/?a=\"1\"&b"_s
        << u"t<a xml:base=\"http://e.example/?a=&quot;1&quot;&amp;b\"><b></b></a>"
           "<c xml:base=\"own/\"></c><!--n-->"
           "<d k=\"v\" xml:base=\"http://e.example/?a=&quot;1&quot;&amp;b\"></d>"_s;
    // The prefixes stay although nothing in the output binds them, and the default namespace is
    // left out as well.
    QTest::newRow("declarations-omitted")
        << QByteArray("<r xmlns='urn:r' xmlns:x='urn:x'><x:a x:b='1' c='2' xml:lang='en'>"
                      "<d/></x:a></r>")
        << true << false << QString()
        << u"<x:a c=\"2\" x:b=\"1\" xml:lang=\"en\"><d></d></x:a>"_s;
    // xmlns:h is now a plain attribute, sorted like the rest and written once as it stands. The
    // base still finds its place by name, before xmlns:h.
    QTest::newRow("without-namespace-processing")
        << QByteArray("<r><h:p xmlns:h='urn:h' h:a='1' b='2'>x<br/></h:p></r>")
        << false << true << u"http://e.example/"_s
        << u"<h:p b=\"2\" h:a=\"1\" xml:base=\"http://e.example/\" xmlns:h=\"urn:h\">x<br/>"
           "</h:p>"_s;
    // Escapes on both sides of each eight characters, and in a short tail after one.
    QTest::newRow("escapes-anywhere-in-long-text")
        << QByteArray("<r><p t='&amp;bcdefg&quot;&#9;ijklmno&lt;qrstuvwxy&#10;'>&amp;bcdefg&gt;&lt;"
                      "ijklmno&#13;qrstuvwxyz&amp;</p><p>abcdefghij&lt;l</p><p>abcdefghijklmnopq&gt;"
                      "</p><p>&lt;bcdefghi&amp;</p></r>")
        << true << true << QString()
        << u"<p t=\"&amp;bcdefg&quot;&#9;ijklmno&lt;qrstuvwxy&#10;\">&amp;bcdefg&gt;&lt;ijklmno"
           "&#13;qrstuvwxyz&amp;</p><p>abcdefghij&lt;l</p><p>abcdefghijklmnopq&gt;</p>"
           "<p>&lt;bcdefghi&amp;</p>"_s;
    QByteArray deep = "<r>";
    QString deepExpected;
    // The namespace alternates between urn:0 and urn:1, so no level can lean on its parent's
    // declaration and all 300 must write their own.
    for (int i = 0; i < 300; ++i) {
        deep += "<i xmlns='urn:" + QByteArray::number(i % 2) + "'>";
        deepExpected += u"<i xmlns=\"urn:%1\">"_s.arg(i % 2);
    }
    deep += "x";
    deepExpected += u"x"_s;
    for (int i = 0; i < 300; ++i) {
        deep += "</i>";
        deepExpected += u"</i>"_s;
    }
    deep += "</r>";
    QTest::newRow("deep-nesting") << deep << true << true << QString() << deepExpected;
}

void tst_ElementWrapper::markup()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, namespaces);
    QFETCH(bool, declare);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QDomDocument doc;
    // Ill-formed XML in a row must fail here, or the comparison below would report a markup
    // difference that is none.
    QVERIFY(doc.setContent(xml, namespaces));
    const auto declarations = declare ? Orvelle::NamespaceDeclarations::Written
                                      : Orvelle::NamespaceDeclarations::Omitted;
    // What the string held before stays in front.
    QString out = u"before:"_s;
    Orvelle::appendChildMarkup(out, doc.documentElement(), declarations, base);
    QCOMPARE(out, u"before:"_s + expected);
}

// Trees built in code can hold what no parsed document does: namespaced attributes without
// a prefix, or with a prefix the element binds to another namespace, and entity references.
void tst_ElementWrapper::markupOfBuiltTree()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(u"r"_s);
    doc.appendChild(root);
    QDomElement a = doc.createElementNS(u"urn:a"_s, u"p:a"_s);
    // Without a prefix the attribute would be read back in no namespace. The writer has to make
    // one up, and ns1 is the first it takes.
    a.setAttributeNS(u"urn:b"_s, u"k"_s, u"1"_s);
    root.appendChild(a);
    QDomElement b = doc.createElementNS(u"urn:a"_s, u"ns1:b"_s);
    // The element needs ns1 for urn:a, so its attribute cannot keep ns1 for urn:e and moves on to
    // ns2.
    b.setAttributeNS(u"urn:e"_s, u"ns1:k"_s, u"2"_s);
    a.appendChild(b);
    QDomElement c = doc.createElementNS(u"urn:a"_s, u"p:c"_s);
    // xmlns is reserved for declarations and cannot serve as a prefix for urn:d. ns1 is free again
    // here, because the scope of a has ended.
    c.setAttributeNS(u"urn:d"_s, u"xmlns:k"_s, u"3"_s);
    root.appendChild(c);
    // This reference has no children and is written as &e;. The one below has a text child, so its
    // content is written in its place, escaped.
    QDomEntityReference e = doc.createEntityReference(u"e"_s);
    root.appendChild(e);
    QDomEntityReference f = doc.createEntityReference(u"f"_s);
    f.appendChild(doc.createTextNode(u"<f>"_s));
    c.appendChild(f);
    QString out;
    Orvelle::appendChildMarkup(out, root);
    // Each gets a prefix not in scope; the element keeps its binding.
    QCOMPARE(out, u"<p:a xmlns:p=\"urn:a\" ns1:k=\"1\" xmlns:ns1=\"urn:b\">"
                  "<ns1:b xmlns:ns1=\"urn:a\" ns2:k=\"2\" xmlns:ns2=\"urn:e\"></ns1:b></p:a>"
                  "<p:c xmlns:p=\"urn:a\" ns1:k=\"3\" xmlns:ns1=\"urn:d\">&lt;f&gt;</p:c>&e;"_s);
}

void tst_ElementWrapper::namespaces()
{
    const QStringList names = { Orvelle::xmlNamespace(),        Orvelle::xhtmlNamespace(),
                                Orvelle::contentNameSpace(),    Orvelle::dublinCoreNamespace(),
                                Orvelle::itunesNamespace(),     Orvelle::commentApiNamespace(),
                                Orvelle::slashNamespace(),      Orvelle::Atom::atom1Namespace(),
                                Orvelle::Atom::atom0_3Namespace() };
    // The lengths stand in the order of the names above: index 3 is Dublin Core with 32
    // characters, index 7 Atom 1.0 with 27. A new name needs its length at the same index.
    const QList<int> lengths = { 36, 28, 40, 32, 42, 36, 38, 27, 24 };
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(names.at(i).size(), lengths.at(i));
    QCOMPARE(Orvelle::Atom::atom1Namespace(), u"http://www.w3.org/2005/Atom"_s);
    QCOMPARE(Orvelle::dublinCoreNamespace(), u"http://purl.org/dc/elements/1.1/"_s);
}

// Starts the tests without a GUI application. The moc file has to be included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ElementWrapper)
#include "tst_elementwrapper.moc"
