#pragma once
// A URL request as the HTTP transfers build it: the Qt request (URL, headers, cache policy)
// plus what QNetworkRequest does not carry: the verb, the body, the time bound and the size
// bound of the answer.
#include <QByteArray>
#include <QNetworkRequest>

struct URLRequest {
    QNetworkRequest request;
    QByteArray httpMethod = QByteArrayLiteral("GET");
    QByteArray httpBody;
    // The whole transfer is aborted as timed out after this long.
    int timeoutMs = 60000;
    // A body announced or arriving past this many bytes is aborted as too large, before the
    // rest is read; 0 reads any size.
    qint64 maxBytes = 0;

    // No usable URL: the transfers treat this as "no request" and send nothing.
    bool isNull() const { return request.url().isEmpty() || !request.url().isValid(); }
};
