/*
 * Replaces a file through QSaveFile, then fsyncs the folder that holds it; success is reported
 * only when both steps succeed.
 */
#include "platform/DurableFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

bool DurableFile::write(const QString& path, const QByteArray& data)
{
    if (path.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    // A short write counts as a failure too; cancelling discards the temporary file, so path keeps
    // its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // commit() flushes the temporary file to disk before renaming it over path.
    return file.commit() && syncFolderOf(path);
}

bool DurableFile::syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
