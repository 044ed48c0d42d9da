#include "rdf/rdfxmlreader_p.h"

#include "core/markupwriter_p.h"
#include "core/tools_p.h"
#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/resource_p.h"
#include "rdf/sequence_p.h"

#include <QDomDocument>
#include <QDomElement>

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
        const QString local = element.localName();
        const QString ns = element.namespaceURI();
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
        const QString uri = ns + local;
        const PropertyPtr property = model.createProperty(uri);
        // A null URI gives a new property every time; the stamp is read after creating,
        // which enters nothing from outside.
        m_stamp = model.propertyEntries();
        if (!uri.isNull() && n < MaxEntries) {
            m_entries.push_back({ns, local, property});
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

QString elementText(const QDomElement &element)
{
    // QDomElement::text() always builds a new string; the value of a lone text (or CDATA)
    // node is shared with the tree instead of copied, which halves what long texts cost.
    const QDomNode child = element.firstChild();
    if (!child.isNull() && child.isText() && child.nextSibling().isNull())
        return child.nodeValue();
    return element.text();
}

// Text beside child elements makes a property element a literal holding markup
// ("Item <b>bold</b>"); white space alone does not (the usual <items><rdf:Seq>).
bool hasTextBesideElements(const QDomElement &property)
{
    for (QDomNode child = property.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isText() && !child.isCDATASection())
            continue;
        const QString text = child.nodeValue();
        for (const QChar c : text) {
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return true;
        }
    }
    return false;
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
    const RDFVocab *rdf = RDFVocab::self();
    std::vector<Frame> stack;

    const auto open = [&](const QDomElement &e) {
        const ResourcePtr type = model.createResource(elementUri(e));
        const QString about = trimmedXmlSpace(e.attribute(u"about"_s, QString()));
        ResourcePtr node;
        if (*type == *rdf->seq())
            node = model.createSequence(about);
        else
            node = model.createResource(about);
        model.addStatement(node, rdf->type(), type);
        Frame frame;
        frame.node = node;
        frame.isSequence = node->isSequence();
        frame.child = e.firstChildElement();
        stack.push_back(std::move(frame));
    };

    const auto attach = [&](Frame &frame, const PropertyPtr &predicate, const NodePtr &object) {
        if (frame.isSequence && *predicate == *rdf->li())
            frame.node.staticCast<Sequence>()->append(object);
        else
            model.addStatement(frame.node, predicate, object);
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
        if (hasTextBesideElements(property)) {
            QString markup;
            appendChildMarkup(markup, property, NamespaceDeclarations::Omitted);
            attach(top, predicate, model.createLiteral(markup));
            continue;
        }
        top.predicate = predicate;
        open(property.lastChildElement()); // invalidates top
    }
}

} // namespace Orvelle::RDF
