/*
 * Finds test fixtures from the path of the calling source file and reads them whole into memory.
 * readTestData() looks in data/ beside that file, while everyFixture() climbs one folder and
 * visits the data/ of each folder there.
 */
#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace TestSupport {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    // readAll() may give a null array for an empty file.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QByteArray readTestData(const QString &name, const char *sourceFile)
{
    const QString dir = QFileInfo(QString::fromLocal8Bit(sourceFile)).absolutePath();
    return readFile(dir + u"/data/"_s + name);
}

QList<Fixture> everyFixture(FixtureScope scope, const char *sourceFile)
{
    QList<Fixture> fixtures;
    QDir tests = QFileInfo(QString::fromLocal8Bit(sourceFile)).absoluteDir();
    // For a caller in tests/json, this moves from tests/json to tests; if that fails, the list is
    // empty.
    if (!tests.cdUp())
        return fixtures;
    const QStringList folders = tests.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        const QDir data(tests.filePath(folder + u"/data"_s));
        QStringList names;
        if (scope == FixtureScope::WithSubfolders && data.exists()) {
            QDirIterator it(data.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                names.append(data.relativeFilePath(it.next()));
            // QDirIterator promises no order, so sorting keeps the list the same from run to run.
            names.sort();
        } else if (data.exists()) {
            names = data.entryList(QDir::Files, QDir::Name);
        }
        for (const QString &name : names) {
            // The name drops the data/ part: tests/json/data/sub/a.json is listed as
            // json/sub/a.json.
            if (!name.endsWith(u".dump"_s))
                fixtures.append({ data.filePath(name), folder + u'/' + name });
        }
    }
    return fixtures;
}

} // namespace TestSupport
