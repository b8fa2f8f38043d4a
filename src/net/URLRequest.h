#pragma once
// A URL request as the HTTP transfers build it: the Qt request (URL, headers, cache policy)
// plus what QNetworkRequest does not carry: the verb, the body and the time bound.
#include <QByteArray>
#include <QNetworkRequest>

struct URLRequest {
    QNetworkRequest request;
    QByteArray httpMethod = QByteArrayLiteral("GET");
    QByteArray httpBody;
    // The whole transfer is aborted as timed out after this long.
    int timeoutMs = 60000;

    // No usable URL: the transfers treat this as "no request" and send nothing.
    bool isNull() const { return request.url().isEmpty() || !request.url().isValid(); }
};
