#pragma once
// Gives a relative name its place in the documents folder (the caches of contacts and terminal
// settings keep their files there).
#include <QString>
#include <QUrl>

class DocumentsFolder
{
public:
    DocumentsFolder() = delete;
    // Documents folder + "/" + text.
    static QString appendDocumentDir(const QString& text);
    static QUrl appendDocumentDirURL(const QString& text);
};
