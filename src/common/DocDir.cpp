/*
 * Builds paths and file URLs under the documents folder by joining text; nothing is created or
 * checked.
 */
#include "common/DocDir.h"

#include "platform/AppPaths.h"

QString DocDir::appendDocumentDir(const QString& text)
{
    return AppPaths::documentsDir() + QLatin1Char('/') + text;
}

QUrl DocDir::appendDocumentDirURL(const QString& text)
{
    return QUrl::fromLocalFile(appendDocumentDir(text));
}
