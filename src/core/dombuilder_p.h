#ifndef ORVELLE_CORE_DOMBUILDER_P_H
#define ORVELLE_CORE_DOMBUILDER_P_H

#include <QDomDocument>
#include <QList>
#include <QString>

class QIODevice;
class QXmlStreamReader;

namespace Orvelle {

/// Where and why a document could not be read.
struct DomBuildError
{
    QString message;
    int line = 0;
    int column = 0;
};

/// The lines on which the document element's child and grandchild elements start, numbered
/// among their element siblings: the DOM API gives a node built outside Qt's parser no line.
struct ElementLines
{
    QList<int> children;
    QList<QList<int>> grandchildren;
    /// The line of the document element's child element number `child` or, given
    /// `grandchild`, of that one's child element; 0 when unknown.
    int line(qsizetype child, qsizetype grandchild = -1) const
    {
        if (child < 0 || child >= children.size())
            return 0;
        if (grandchild < 0)
            return children.at(child);
        const QList<int> &inner = grandchildren.at(child);
        return grandchild < inner.size() ? inner.at(grandchild) : 0;
    }
};

/// Reads `device` into `document` in one QXmlStreamReader pass with namespace processing, as
/// `QDomDocument::setContent(device, true, ...)` does in Qt 6.4 (same nodes, same errors),
/// except that text holding only white space is kept: Qt drops it, and with it the space
/// between words such as `<b>Tom</b> <i>Jerry</i>`. False on an error, which `error` receives;
/// `document` is then to be discarded. Given `lines`, fills it as well.
bool buildDomDocument(QIODevice *device, QDomDocument *document, DomBuildError *error,
                      ElementLines *lines = nullptr);

/// The data of the processing instruction Qt writes into the DOM for the XML declaration the
/// reader has just read (its StartDocument token).
QString xmlDeclarationData(const QXmlStreamReader &xml);

/// Sets the document element's xml:base to `url` resolved with the base the element declares
/// itself, if any: the document's address is the outermost base of every relative reference in
/// it. Nothing for an empty `url`.
void applyDocumentAddress(QDomDocument &document, const QString &url);

} // namespace Orvelle

#endif
