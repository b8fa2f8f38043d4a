/*
 * Builds a one-part multipart upload in memory; the content type and the body take their boundary
 * from the same function, so they cannot drift apart.
 */
#include "net/HTTPRequestItem.h"

QByteArray HTTPRequestItem::boundary()
{
    return QByteArrayLiteral("-------------------------ebafcb08209250");
}

HTTPRequestItem HTTPRequestItem::fileItem(const QByteArray& fileData, bool isImage)
{
    static const QByteArray crlf = QByteArrayLiteral("\r\n");
    const QByteArray b = boundary();
    const QByteArray fileName =
        isImage ? QByteArrayLiteral("temp.jpg") : QByteArrayLiteral("temp.amr");
    const QByteArray type =
        isImage ? QByteArrayLiteral("image/jpeg") : QByteArrayLiteral("audio/x-aac");

    QByteArray body;
    // The part headers and both boundary lines take under 200 bytes, so 256 spares regrowth while
    // appending.
    body.reserve(fileData.size() + 256);
    body += "--" + b + crlf;
    body += "Content-Disposition: form-data; name=\"temp\"; filename=\"" + fileName + "\"" + crlf;
    // The second line break makes the blank line that ends the part headers; file bytes follow
    // unchanged.
    body += "Content-Type: " + type + crlf + crlf;
    body += fileData;
    body += crlf + b + "--";

    HTTPRequestItem item;
    item.ContentType = QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(b);
    item.BodyData = std::move(body);
    return item;
}
