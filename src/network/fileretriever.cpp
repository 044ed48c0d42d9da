#include <Orvelle/network/fileretriever.h>

#include <Orvelle/network/retrievererror.h>

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

namespace Orvelle {

class FileRetriever::FileRetrieverPrivate
{
public:
    qint64 maximumSize = 50 * 1024 * 1024;
    int error = NoError;
    quint64 generation = 0; // a queued report only goes out while this is unchanged
};

FileRetriever::FileRetriever()
    : d(new FileRetrieverPrivate)
{
}

FileRetriever::~FileRetriever() = default;

static int readFile(const QString &path, qint64 maximumSize, QByteArray *data)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileNotFound;
    // Directories, devices and pipes: reading /dev/zero or a FIFO would never end.
    if (!info.isFile())
        return NotAFile;
    if (info.size() > maximumSize)
        return SizeLimitExceeded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileNotReadable;
    // Read in chunks up to one byte past the cap: the file may grow after the size check.
    constexpr qint64 chunk = 64 * 1024;
    while (!file.atEnd() && data->size() <= maximumSize) {
        const QByteArray part = file.read(qMin(chunk, maximumSize + 1 - data->size()));
        if (part.isEmpty())
            break;
        data->append(part);
    }
    if (file.error() != QFileDevice::NoError)
        return FileNotReadable;
    if (data->size() > maximumSize)
        return SizeLimitExceeded;
    return NoError;
}

void FileRetriever::retrieveData(const QUrl &url)
{
    QByteArray data;
    int code = url.isLocalFile() ? readFile(url.toLocalFile(), d->maximumSize, &data)
                                 : int(UnsupportedScheme);
    if (code != NoError)
        data.clear();
    const quint64 generation = d->generation;
    // Report from the event loop, as the loader's callers expect of every shipped retriever.
    QMetaObject::invokeMethod(
        this,
        [this, generation, data, code] {
            if (generation != d->generation)
                return;
            d->error = code;
            Q_EMIT dataRetrieved(data, code == NoError); // may delete this
        },
        Qt::QueuedConnection);
}

int FileRetriever::errorCode() const
{
    return d->error;
}

void FileRetriever::abort()
{
    ++d->generation;
}

void FileRetriever::setMaximumSize(qint64 bytes)
{
    d->maximumSize = bytes;
}

qint64 FileRetriever::maximumSize() const
{
    return d->maximumSize;
}

} // namespace Orvelle
