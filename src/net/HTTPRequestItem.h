#pragma once
// The two things a multipart body produces: the request's content type (with the boundary)
// and the body bytes.
#include <QByteArray>
#include <QString>

struct HTTPRequestItem {
    QString ContentType;
    QByteArray BodyData;

    // The boundary the service expects, without the "--" that opens a part.
    static QByteArray boundary();
    // One file part in the service's layout: an image as "temp.jpg" / image/jpeg, anything
    // else as "temp.amr" / audio/x-aac. The closing boundary lacks its leading "--" and no
    // line break follows it; the service's parser expects exactly that.
    static HTTPRequestItem fileItem(const QByteArray& fileData, bool isImage);
};
