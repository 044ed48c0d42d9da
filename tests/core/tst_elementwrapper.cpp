#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>

#include <QDomDocument>
#include <QDomElement>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using Orvelle::ElementWrapper;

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
    void completeURISameAsQUrl_data();
    void completeURISameAsQUrl();
    void childLookups();
    void childNodesAsXML();
    void namespaces();

private:
    static QDomDocument dom(const QByteArray &xml)
    {
        QDomDocument doc;
        doc.setContent(xml, true);
        return doc;
    }
    // Element reached by following first-child elements `depth` times from the root.
    static QDomElement descend(const QDomDocument &doc, int depth)
    {
        QDomElement e = doc.documentElement();
        for (int i = 0; i < depth; ++i)
            e = e.firstChildElement();
        return e;
    }
};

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
    QTest::newRow("host-relative") << QByteArray("<r xml:base='http://a.example/x/y/'>"
                                                 "<c xml:base='/top/'/></r>")
                                   << 1 << u"http://a.example/top/"_s;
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
    QCOMPARE(wrapper.xmlBase().isNull(), expected.isNull());
}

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
    const ElementWrapper copy = wrapper;
    QCOMPARE(wrapper.xmlLang(), u"en"_s);
    QDomElement(root).setAttributeNS(Orvelle::xmlNamespace(), u"xml:lang"_s, u"fr"_s);
    QCOMPARE(copy.xmlLang(), u"en"_s);
}

void tst_ElementWrapper::completeURI_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("expected");
    const QByteArray withBase = "<r xml:base='http://example.org/blog/'/>";
    QTest::newRow("relative") << withBase << u"post/1"_s << u"http://example.org/blog/post/1"_s;
    QTest::newRow("absolute-ignores-base") << withBase << u"https://other.example/x"_s
                                           << u"https://other.example/x"_s;
    // The base is not consulted for an absolute reference, but its dot segments still go.
    QTest::newRow("absolute-dot-segments") << withBase << u"https://other.example/a/../b"_s
                                           << u"https://other.example/b"_s;
    QTest::newRow("host-relative") << withBase << u"/x"_s << u"http://example.org/x"_s;
    QTest::newRow("empty-gives-base") << withBase << u""_s << u"http://example.org/blog/"_s;
    QTest::newRow("no-base-relative") << QByteArray("<r/>") << u"a/b"_s << u"a/b"_s;
    QTest::newRow("no-base-empty") << QByteArray("<r/>") << u""_s << u""_s;
}

void tst_ElementWrapper::completeURI()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, uri);
    QFETCH(QString, expected);
    QCOMPARE(ElementWrapper(dom(xml).documentElement()).completeURI(uri), expected);
}

// Plain http(s) URLs and absolute paths are completed without QUrl: every pair must give what
// resolving with QUrl gives.
void tst_ElementWrapper::completeURISameAsQUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("uri");
    const QStringList bases = {
        QString(), u"https://blog.example.org/"_s, u"http://example.org"_s,
        u"https://example.org/a/b/c?x=1"_s, u"https://example.org/a/../b/"_s,
        u"HTTPS://Example.ORG/"_s, u"https://example.org:8080/x/"_s, u"ftp://example.org/"_s,
        u"https://user@example.org/"_s, u"https://192.168.0.1/"_s, u"https://xn--bcher-kva.de/"_s,
        u"https://ex%41mple.org/"_s, u"https://example.org/%7Euser/"_s, u"/relative/base/"_s,
        u"https://example.org/#frag"_s, u"https://-bad.example/"_s, u"https://example..org/"_s,
    };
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

void tst_ElementWrapper::completeURISameAsQUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, uri);
    QDomDocument doc;
    QDomElement root = doc.createElement(u"r"_s);
    doc.appendChild(root);
    if (!base.isNull())
        root.setAttributeNS(Orvelle::xmlNamespace(), u"xml:base"_s, base);
    const ElementWrapper wrapper(root);

    const QUrl reference(uri);
    const QString effectiveBase
            = base.isNull() ? QString() : QUrl(QString()).resolved(QUrl(base)).url();
    const QUrl from = reference.scheme().isEmpty() ? QUrl(effectiveBase) : QUrl(QString());
    const QUrl resolved = from.resolved(reference);
    const QString expected = resolved.isValid() ? resolved.url() : uri;
    QCOMPARE(wrapper.completeURI(uri), expected);
}

void tst_ElementWrapper::childLookups()
{
    const QDomDocument doc = dom("<r xmlns:x='urn:x'><title>  text\n</title><x:title>x</x:title>"
                                 "<a><title>deep</title></a><!-- title --></r>");
    const ElementWrapper wrapper(doc.documentElement());
    QCOMPARE(wrapper.extractElementText(u"title"_s), u"text"_s);
    QCOMPARE(wrapper.extractElementTextNS(u"urn:x"_s, u"title"_s), u"x"_s);
    QCOMPARE(wrapper.extractElementTextNS(QString(), u"title"_s), u"text"_s);
    QVERIFY(wrapper.extractElementTextNS(u"urn:y"_s, u"title"_s).isNull());
    QVERIFY(wrapper.extractElementText(u"missing"_s).isNull());
    // Local name in any namespace, prefixed or not; never grandchildren.
    QCOMPARE(wrapper.elementsByTagName(u"title"_s).size(), 2);
    QCOMPARE(wrapper.elementsByTagNameNS(u"urn:x"_s, u"title"_s).size(), 1);
    QCOMPARE(wrapper.elementsByTagNameNS(u"urn:x"_s, u"title"_s).first().text(), u"x"_s);
    QCOMPARE(ElementWrapper(doc.documentElement().firstChildElement(u"a"_s))
                     .elementsByTagName(u"title"_s)
                     .size(),
             1);
    QVERIFY(wrapper.firstElementByTagNameNS(u"urn:x"_s, u"a"_s).isNull());
}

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
    QCOMPARE(ElementWrapper::childNodesAsXML(c), xml);
    QCOMPARE(ElementWrapper(doc.documentElement().firstChildElement(u"t"_s)).childNodesAsXML(),
             u"a &amp; b"_s);
}

void tst_ElementWrapper::namespaces()
{
    const QStringList names = { Orvelle::xmlNamespace(),        Orvelle::xhtmlNamespace(),
                                Orvelle::contentNameSpace(),    Orvelle::dublinCoreNamespace(),
                                Orvelle::itunesNamespace(),     Orvelle::commentApiNamespace(),
                                Orvelle::slashNamespace(),      Orvelle::Atom::atom1Namespace(),
                                Orvelle::Atom::atom0_3Namespace() };
    const QList<int> lengths = { 36, 28, 40, 32, 42, 36, 38, 27, 24 };
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(names.at(i).size(), lengths.at(i));
    QCOMPARE(Orvelle::Atom::atom1Namespace(), u"http://www.w3.org/2005/Atom"_s);
    QCOMPARE(Orvelle::dublinCoreNamespace(), u"http://purl.org/dc/elements/1.1/"_s);
}

QTEST_GUILESS_MAIN(tst_ElementWrapper)
#include "tst_elementwrapper.moc"
