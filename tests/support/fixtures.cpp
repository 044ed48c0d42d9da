#include "support/fixtures.h"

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

} // namespace TestSupport
