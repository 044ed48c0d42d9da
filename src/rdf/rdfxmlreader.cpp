#include "rdf/rdfxmlreader_p.h"

#include "core/domtext_p.h"
#include "core/markupwriter_p.h"
#include "core/tools_p.h"
#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/modelprivate_p.h"
#include "rdf/property_p.h"
#include "rdf/dublincorevocab_p.h"
#include "rdf/rdfvocab_p.h"
#include <Orvelle/rdf/rss09vocab.h>
#include "rdf/rssvocab_p.h"
#include "rdf/resource_p.h"
#include "rdf/sequence_p.h"

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QList>
#include <QXmlStreamReader>

#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

// The predicates of one read by their elements' names. A feed repeats the same few property
// elements in every item, in the same order, so the entry after the last hit is tried first;
// naming a predicate otherwise costs a concatenated URI and a hash lookup per element.
class PredicateCache
{
public:
    PropertyPtr predicate(Model &model, const QDomElement &element)
    {
        return predicate(model, element.namespaceURI(), element.localName());
    }

    PropertyPtr predicate(Model &model, QStringView ns, QStringView local)
    {
        if (m_stamp != model.propertyEntries()) {
            m_entries.clear();
            m_next = 0;
        }
        const size_t n = m_entries.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t at = (m_next + i) % n;
            const Entry &entry = m_entries[at];
            if (entry.local == local && entry.ns == ns) {
                m_next = at + 1;
                return entry.property;
            }
        }
        const QString uri = ns.toString() + local.toString();
        const PropertyPtr property = model.createProperty(uri);
        // A null URI gives a new property every time; the stamp is read after creating,
        // which enters nothing from outside.
        m_stamp = model.propertyEntries();
        if (!uri.isNull() && n < MaxEntries) {
            m_entries.push_back({ns.toString(), local.toString(), property});
            m_next = n + 1;
        }
        return property;
    }

private:
    struct Entry
    {
        QString ns;
        QString local;
        PropertyPtr property;
    };
    static constexpr size_t MaxEntries = 64;
    std::vector<Entry> m_entries;
    size_t m_next = 0;
    quint64 m_stamp = 0;
};

namespace {

QString elementUri(const QDomElement &element)
{
    // A null element (an empty property element has no node element inside) names nothing.
    if (element.isNull())
        return QString();
    return element.namespaceURI() + element.localName();
}

// Text beside child elements makes a property element a literal holding markup
// ("Item <b>bold</b>"); white space alone does not (the usual <items><rdf:Seq>).
bool hasTextBesideElements(const QDomElement &property)
{
    for (QDomNode child = property.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isText() && !child.isCDATASection())
            continue;
        if (!isXmlSpaceOnly(child.nodeValue()))
            return true;
    }
    return false;
}

// Whether a predicate URI is one of the RSS and Dublin Core texts: an element in one is inline
// markup ("<title><b>x</b></title>"), never a node of the graph.
bool isTextUri(QStringView uri)
{
    if (!uri.endsWith(u"title") && !uri.endsWith(u"description"))
        return false;
    const RSSVocab *rss = RSSVocab::self();
    const RSS09Vocab *rss09 = RSS09Vocab::self();
    const DublinCoreVocab *dc = DublinCoreVocab::self();
    for (const PropertyPtr &text : { rss->title(), rss->description(), rss09->title(),
                                     rss09->description(), dc->title(), dc->description() }) {
        if (text->uriView() == uri)
            return true;
    }
    return false;
}

bool isTextProperty(const PropertyPtr &predicate)
{
    return isTextUri(predicate->uriView());
}

// A node element's node, with the statement of its type.
ResourcePtr enterNode(Model &model, const QString &typeUri, const QString &about)
{
    const RDFVocab *rdf = RDFVocab::self();
    const ResourcePtr type = model.createResource(typeUri);
    ResourcePtr node;
    if (*type == *rdf->seq())
        node = model.createSequence(about);
    else
        node = model.createResource(about);
    model.addStatement(node, rdf->type(), type);
    return node;
}

// A property of a node: a member where the node is a sequence, a statement otherwise.
void attachObject(Model &model, const ResourcePtr &node, bool isSequence,
                  const PropertyPtr &predicate, const NodePtr &object)
{
    if (isSequence && *predicate == *RDFVocab::self()->li())
        node.staticCast<Sequence>()->append(object);
    else
        model.addStatement(node, predicate, object);
}

// One node element whose property elements are being read.
struct Frame
{
    ResourcePtr node;
    bool isSequence = false;
    QDomElement child;     // the property element being read
    PropertyPtr predicate; // its predicate, while its nested node element is read
};

} // namespace

Model RdfXmlReader::readModel(const QDomDocument &document) const
{
    Model model;
    PredicateCache predicates;
    for (QDomNode child = document.documentElement().firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement())
            readResource(model, child.toElement(), predicates);
    }
    return model;
}

ResourcePtr RdfXmlReader::readResource(Model &model, const QDomElement &element) const
{
    PredicateCache predicates;
    return readResource(model, element, predicates);
}

ResourcePtr RdfXmlReader::readResource(Model &model, const QDomElement &element,
                                       PredicateCache &predicates) const
{
    std::vector<Frame> stack;

    const auto open = [&](const QDomElement &e) {
        const ResourcePtr node = enterNode(model, elementUri(e),
                                           trimmedXmlSpace(e.attribute(u"about"_s, QString())));
        Frame frame;
        frame.node = node;
        frame.isSequence = node->isSequence();
        frame.child = e.firstChildElement();
        stack.push_back(std::move(frame));
    };

    const auto attach = [&](Frame &frame, const PropertyPtr &predicate, const NodePtr &object) {
        attachObject(model, frame.node, frame.isSequence, predicate, object);
        frame.child = frame.child.nextSiblingElement();
    };

    open(element);
    for (;;) {
        Frame &top = stack.back();
        if (top.child.isNull()) {
            const ResourcePtr done = top.node;
            stack.pop_back();
            if (stack.empty())
                return done;
            Frame &parent = stack.back();
            attach(parent, parent.predicate, done);
            continue;
        }

        const QDomElement property = top.child;
        const PropertyPtr predicate = predicates.predicate(model, property);
        if (property.hasAttribute(u"resource"_s)) {
            const QString uri = trimmedXmlSpace(property.attribute(u"resource"_s));
            attach(top, predicate, model.createResource(uri));
            continue;
        }
        // Text is read only when there is no child element: a property element holding a
        // nested node element never needs it, which keeps deep documents linear.
        if (property.firstChildElement().isNull()) {
            const QString text = elementText(property);
            if (!text.isEmpty()) {
                attach(top, predicate, model.createLiteral(text));
                continue;
            }
        }
        if (hasTextBesideElements(property)
            || (!property.firstChildElement().isNull() && isTextProperty(predicate))) {
            QString markup;
            appendChildMarkup(markup, property, NamespaceDeclarations::Omitted);
            attach(top, predicate, model.createLiteral(markup));
            continue;
        }
        top.predicate = predicate;
        open(property.lastChildElement()); // invalidates top
    }
}

namespace {

// The value of the one attribute with this local name, in any namespace, as the tree's
// lookup by name finds it; null when there is none. False when there are several, of which
// the tree's lookup picks one by rules of its own.
bool uniqueAttribute(const QXmlStreamAttributes &attributes, QStringView name, QString *value)
{
    bool found = false;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() != name)
            continue;
        if (found)
            return false;
        found = true;
        *value = attribute.value().toString();
        if (value->isNull())
            *value = QString(u""_s); // present, if empty: the tree gives an empty string
    }
    return true;
}

} // namespace

void numberItems(QDomDocument &document, const ItemNumbering &numbering)
{
    // Collect first: the node list is live, and appending to the tree while walking it would
    // rebuild the list on every step.
    const QDomNodeList found
        = document.elementsByTagNameNS(numbering.itemNamespace, numbering.itemName);
    QList<QDomElement> items;
    items.reserve(found.size());
    for (int i = 0; i < found.size(); ++i)
        items.append(found.item(i).toElement());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QDomElement index = document.createElementNS(numbering.indexNamespace, numbering.indexName);
        index.appendChild(document.createTextNode(QString::number(i)));
        items[i].appendChild(index);
    }
}

namespace {

// The store's records of the element names of one read. A feed repeats the same few names in
// every item, in the same order: each entry remembers the entry that followed it last time,
// which is tried first, so a name costs one comparison; its URI and a hash lookup are paid
// only when it is first met.
class NameCache
{
public:
    struct Entry
    {
        QString ns;
        QString local;
        quint32 node;
        bool flag; // a predicate that holds text only, or a type that makes a sequence
        bool li;   // rdf:li
        size_t follower = None;
    };

    template <typename Make>
    const Entry &find(QStringView ns, QStringView local, Make make)
    {
        const size_t n = m_entries.size();
        const size_t guess = m_last == None ? 0 : m_entries[m_last].follower;
        if (guess < n && sameName(m_entries[guess], ns, local))
            return follow(guess);
        for (size_t at = 0; at < n; ++at) {
            if (sameName(m_entries[at], ns, local))
                return follow(at);
        }
        Entry entry = make(ns.toString() + local.toString());
        entry.ns = ns.toString();
        entry.local = local.toString();
        if (n == MaxEntries) {
            m_last = None;
            m_scratch = std::move(entry);
            return m_scratch;
        }
        m_entries.push_back(std::move(entry));
        return follow(n);
    }

private:
    static constexpr size_t None = ~size_t(0);
    static constexpr size_t MaxEntries = 64;

    static bool sameName(const Entry &entry, QStringView ns, QStringView local)
    {
        return entry.local.size() == local.size() && entry.local == local && entry.ns == ns;
    }

    const Entry &follow(size_t at)
    {
        if (m_last != None)
            m_entries[m_last].follower = at;
        m_last = at;
        return m_entries[at];
    }

    std::vector<Entry> m_entries;
    Entry m_scratch;
    size_t m_last = None;
};

} // namespace

bool RdfXmlReader::readModel(const QByteArray &bytes, const ItemNumbering &numbering,
                             Model *out) const
{
    // Node and property elements alternate below the document element: an odd depth holds a
    // node element, an even one a property element. A property element either names its
    // object (resource), holds text, is empty, or holds one node element; every other shape
    // is left to the tree. The graph goes straight into the store's records: no node or
    // statement object is made, only the sequence and its members, which keep their list.
    using Store = Model::ModelPrivate;
    struct Node
    {
        quint32 node;
        qsizetype number = -1; // a numbered item's position
        SequencePtr sequence;  // set where the node is a sequence
    };
    struct Property
    {
        quint32 predicate;
        bool textOnly;  // an RSS or Dublin Core text, never holding a node element
        bool li;        // rdf:li
        int parts = 0;           // text tokens read into the store's arena
        bool hasText = false;    // more than XML white space
        bool hasElement = false; // its node element was read
    };

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);

    Model model;
    Store &store = *model.d;
    const RDFVocab *rdf = RDFVocab::self();
    NameCache predicates;
    NameCache types;
    quint32 typePredicate = Store::None;
    std::vector<Node> nodes;
    std::vector<Property> properties;
    bool inDocument = false;
    QString value;
    qsizetype numbered = 0; // numbered items so far, in document order
    const auto isNumbered = [&xml, &numbering] {
        return xml.name() == numbering.itemName && xml.namespaceUri() == numbering.itemNamespace;
    };
    const auto predicate = [&](QStringView ns, QStringView local) -> const NameCache::Entry & {
        return predicates.find(ns, local, [&](const QString &uri) {
            return NameCache::Entry{{}, {}, store.propertyNode(uri), isTextUri(uri),
                                    QStringView(uri) == rdf->li()->uriView()};
        });
    };
    // A node element's node, with the statement of its type.
    const auto enterNode = [&](const quint32 type, bool isSequence, const QString &about) {
        const quint32 node = isSequence ? store.sequenceNode(about) : store.resourceNode(about);
        if (typePredicate == Store::None)
            typePredicate = store.enter(rdf->type());
        store.addStatement(node, typePredicate, type, false);
        return node;
    };
    // A property of a node: a member where the node is a sequence, a statement otherwise.
    const auto attach = [&](const Node &subject, quint32 predicate, bool li, quint32 object,
                            bool fresh) {
        if (subject.sequence && li)
            subject.sequence->append(store.nodeObject(object));
        else
            store.addStatement(subject.node, predicate, object, fresh);
    };

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (!inDocument) {
                inDocument = true; // the document element itself names nothing
                break;
            }
            if (nodes.size() == properties.size()) {
                // A node element, below the document element or alone in a property element.
                if (!properties.empty()) {
                    Property &holder = properties.back();
                    // Inline markup in a text is left to the tree, which writes it out.
                    if (holder.hasElement || holder.hasText || holder.textOnly)
                        return false;
                    holder.hasElement = true;
                    if (holder.parts > 0)
                        store.arena.abandon(); // its white space, never read
                }
                value = QString();
                if (!uniqueAttribute(xml.attributes(), u"about", &value))
                    return false;
                const qsizetype number = isNumbered() ? numbered++ : -1;
                const NameCache::Entry &type
                    = types.find(xml.namespaceUri(), xml.name(), [&](const QString &uri) {
                          const quint32 index = store.resourceNode(uri);
                          return NameCache::Entry{{}, {}, index,
                                                  QStringView(uri) == rdf->seq()->uriView(),
                                                  false};
                      });
                const bool isSequence = type.flag;
                const quint32 node = enterNode(type.node, isSequence, trimmedXmlSpace(value));
                Node frame{node, number, {}};
                if (isSequence)
                    frame.sequence
                        = store.nodeObject(node, Store::SequenceKind).staticCast<Sequence>();
                nodes.push_back(std::move(frame));
                break;
            }
            // Numbered, a property element would hold an element: markup or a node.
            if (isNumbered())
                return false;
            const NameCache::Entry &entry = predicate(xml.namespaceUri(), xml.name());
            value = QString();
            if (!uniqueAttribute(xml.attributes(), u"resource", &value))
                return false;
            if (!value.isNull()) {
                attach(nodes.back(), entry.node, entry.li,
                       store.resourceNode(trimmedXmlSpace(value)), false);
                // What it holds is never read, but numbered items in it count.
                for (int depth = 1; depth > 0 && !xml.atEnd();) {
                    const QXmlStreamReader::TokenType token = xml.readNext();
                    if (token == QXmlStreamReader::StartElement) {
                        ++depth;
                        if (isNumbered())
                            ++numbered;
                    } else if (token == QXmlStreamReader::EndElement) {
                        --depth;
                    }
                }
                break;
            }
            properties.push_back({entry.node, entry.flag, entry.li});
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (nodes.size() > properties.size()) {
                Node done = std::move(nodes.back());
                nodes.pop_back();
                if (done.number >= 0) {
                    // Its number, read as the tree's last property element would be.
                    const NameCache::Entry &index
                        = predicate(numbering.indexNamespace, numbering.indexName);
                    attach(done, index.node, index.li,
                           store.literalNode(QString::number(done.number)), true);
                }
                if (!properties.empty()) {
                    const Property &holder = properties.back();
                    attach(nodes.back(), holder.predicate, holder.li, done.node, false);
                }
            } else if (!properties.empty()) {
                Property done = std::move(properties.back());
                properties.pop_back();
                if (done.hasElement)
                    break;
                // An empty property element stands for a new blank node, as the tree reads it.
                if (done.parts > 0 && store.arena.openLength() == 0)
                    store.arena.abandon();
                if (done.parts == 0 || store.arena.openLength() == 0) {
                    const quint32 blank
                        = enterNode(store.resourceNode(QString()), false, trimmedXmlSpace(QString()));
                    attach(nodes.back(), done.predicate, done.li, blank, false);
                } else {
                    attach(nodes.back(), done.predicate, done.li, store.arenaLiteral(), true);
                }
            }
            break;
        }
        case QXmlStreamReader::Characters: {
            // The tree reads no text outside property elements.
            if (properties.empty() || nodes.size() != properties.size())
                break;
            Property &property = properties.back();
            const QStringView text = xml.text();
            if (!isXmlSpaceOnly(text)) {
                if (property.hasElement)
                    return false;
                property.hasText = true;
            }
            if (property.hasElement)
                break; // white space beside the node element: never read
            // Straight into the arena, the tokens of one text back to back: no allocation per
            // text, and a field that reads it makes its one copy.
            if (property.parts == 0)
                store.arena.open();
            store.arena.append(text);
            ++property.parts;
            break;
        }
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        default:
            break; // the document's start and end, comments, processing instructions
        }
    }
    if (xml.hasError())
        return false;
    *out = model;
    return true;
}

} // namespace Orvelle::RDF
