/*
 * Reads the corpus manifest, a tab-separated table with one header line, into a list of entries,
 * leaving out rows that lack a path or format or don't match the requested format.
 */
#include "support/corpus.h"

#include <QFile>

namespace TestSupport {

QList<CorpusFile> corpusFiles(const QString &corpusDir, const QString &format)
{
    QList<CorpusFile> files;
    QFile manifest(corpusDir + QStringLiteral("/manifest.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    manifest.readLine(); // column names: path peer source_path format bytes sha1
    while (!manifest.atEnd()) {
        // Trimming also removes trailing tabs, so a row with empty last columns splits into fewer
        // fields. value() below then yields an empty array where at() would be out of range.
        const QList<QByteArray> fields = manifest.readLine().trimmed().split('\t');
        if (fields.size() < 4 || fields.at(0).isEmpty() || fields.at(3).isEmpty())
            continue;
        CorpusFile file;
        file.path = QString::fromUtf8(fields.at(0));
        file.filePath = corpusDir + u'/' + file.path;
        file.format = QString::fromUtf8(fields.at(3));
        if (!format.isEmpty() && file.format != format)
            continue;
        bool ok = false;
        // Empty or non-numeric text leaves the size at -1.
        const qint64 bytes = fields.value(4).toLongLong(&ok);
        if (ok)
            file.bytes = bytes;
        file.sha1 = QString::fromUtf8(fields.value(5));
        files.append(file);
    }
    return files;
}

} // namespace TestSupport
