/*
 * Joins a name to the documents folder as a path or a local file URL, without touching the disk.
 */
#include "common/DocumentsFolder.h"

#include "platform/AppPaths.h"

QString DocumentsFolder::appendDocumentDir(const QString& text)
{
    return AppPaths::documentsDir() + QLatin1Char('/') + text;
}

QUrl DocumentsFolder::appendDocumentDirURL(const QString& text)
{
    return QUrl::fromLocalFile(appendDocumentDir(text));
}
