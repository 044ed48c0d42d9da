// Shared by the Atom test suites: parse inline XML into an Atom document.
#ifndef ORVELLE_TESTS_ATOM_ATOMTEST_H
#define ORVELLE_TESTS_ATOM_ATOMTEST_H

#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/atom/parser.h>
#include <Orvelle/core/documentsource.h>

#include <QSharedPointer>
#include <QString>

namespace AtomTest {

inline QSharedPointer<Orvelle::Atom::FeedDocument> feedFromBytes(const QByteArray &bytes)
{
    const Orvelle::DocumentSource source(bytes, QString());
    return Orvelle::Atom::Parser().parse(source).dynamicCast<Orvelle::Atom::FeedDocument>();
}

// `body` goes inside an Atom 1.0 feed element that declares `rootAttributes`.
inline QSharedPointer<Orvelle::Atom::FeedDocument> feed(
    const QString &body, const QString &rootAttributes = QString())
{
    const QString xml = QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom' %1>%2</feed>")
                            .arg(rootAttributes, body);
    return feedFromBytes(xml.toUtf8());
}

} // namespace AtomTest

#endif
