#pragma once
// Saves that survive a power cut: the new content goes to a temporary file that is flushed to
// disk before it replaces the old one, and the folder is flushed after, so that the rename is
// on disk too. QSaveFile flushes the file itself on commit; the folder is left to us.
#include <QByteArray>
#include <QString>

class DurableFile
{
public:
    // Writes data to path through a temporary file and a rename, flushing both the file and
    // its folder. False (and the old file untouched) on any failure.
    static bool write(const QString& path, const QByteArray& data);
    // Flushes the folder holding path, so that a rename into it is on disk.
    static bool syncFolderOf(const QString& path);
};
