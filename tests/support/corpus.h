#ifndef ORVELLE_TESTS_SUPPORT_CORPUS_H
#define ORVELLE_TESTS_SUPPORT_CORPUS_H

#include <QList>
#include <QString>

namespace TestSupport {

/// One line of the shared feed corpus's manifest.tsv.
struct CorpusFile
{
    QString path; ///< relative to the corpus directory, as the manifest writes it
    QString filePath; ///< the corpus directory and path joined
    QString format; ///< judged by the root element: rss, rdf, atom10, atom03 or other
    qint64 bytes = -1; ///< the size the manifest gives; -1 when it gives none
    QString sha1; ///< empty when the manifest gives none
};

/// The files \a corpusDir's manifest.tsv lists, in its order, or only those of \a format when
/// that is not empty. Empty when there is no manifest; lines without a format are skipped.
QList<CorpusFile> corpusFiles(const QString &corpusDir, const QString &format = QString());

} // namespace TestSupport

#endif
