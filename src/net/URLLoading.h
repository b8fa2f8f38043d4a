#pragma once
// Runs URL requests on the calling thread's own access manager (each thread that loads needs
// an event loop) and turns the way a transfer ended into the error the transfers report.
#include "net/URLRequest.h"
#include "platform/Error.h"

#include <optional>

class QNetworkReply;

class URLLoading
{
public:
    URLLoading() = delete;

    // The domain and codes of loading errors (the platform's URL error numbers).
    static QString errorDomain() { return QStringLiteral("URLErrorDomain"); }
    static constexpr int kUnknown = -1;
    static constexpr int kCancelled = -999;
    static constexpr int kTimedOut = -1001;
    static constexpr int kCannotFindHost = -1003;
    static constexpr int kCannotConnectToHost = -1004;
    static constexpr int kNetworkConnectionLost = -1005;
    static constexpr int kDataLengthExceedsMaximum = -1103;

    // Starts the request; the reply belongs to the caller (deleteLater when done). A timer
    // aborts it as timed out after request.timeoutMs, and an answer past request.maxBytes is
    // aborted as too large.
    static QNetworkReply* send(const URLRequest& request);
    // None when the server answered, whatever its HTTP status: the transfers read the body and
    // never the status. A transfer cut by its time or size bound is an error even so.
    static std::optional<Error> loadingError(QNetworkReply* reply);
    static Error cancelledError();
};
