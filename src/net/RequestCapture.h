#pragma once
// The requests a write would send, taken instead of sent while a capture stands on the main
// thread. A dry run asks what a form would send now, to compare it with what it sent: its
// requests are dropped unsent. A kept capture holds a press whole as it was made, to be sent
// once the writes before it have ended, also when its screen has gone by then.
#include "net/Connector.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class RequestCapture
{
public:
    // Watch: the requests go as usual, and a copy of each (without its answer block) is kept,
    // to be sent again later as it went.
    enum class Mode { DryRun, Keep, Watch };

    // One request as the request layer was asked to send it.
    struct Request {
        QVariantMap params;
        bool useIndicator = true;
        bool asynchronous = true;
        bool useErrorAlertView = true;
        Connector::ResponseBlock block;
        ContextReader readContext;
        QPointer<QObject> owner;
        bool hasOwner = false;
    };

    explicit RequestCapture(Mode mode);
    ~RequestCapture();
    RequestCapture(const RequestCapture&) = delete;
    RequestCapture& operator=(const RequestCapture&) = delete;

    // The request layer's side: takes the request when a capture stands on this thread (the
    // main thread); true when taken, and then nothing is sent.
    static bool take(Request&& request);
    // A capture stands: what runs now only says what it would send.
    static bool isCapturing();

    // A write sent under the capture is listed under things of its own (a write open to several
    // things): kept, it would be sent without them, so it cannot be kept.
    static void markNested();
    bool isKeepable() const { return !m_nested; }

    // The request being built has key made anew at each send, not by the user (a publish time
    // that is "now" because none was chosen): what the form asked for leaves it out.
    static void madeAnew(const QString& key);

    // The parameters taken, in order.
    QList<QVariantMap> params() const;
    // The same without what a request makes anew each time it is sent (a random id against
    // double sends, the moment of sending): what the form asked for.
    QList<QVariantMap> paramsAsAsked() const;
    // The requests taken (a kept capture's, or the copies a watching one made); the capture
    // holds none after.
    QList<Request> takeRequests();

    // Sends kept requests through the request layer, as they were asked for. quietly: the
    // screen that made them has gone, so no overlay is put over the one now shown.
    static void send(QList<Request> requests, bool quietly);

private:
    Mode m_mode;
    RequestCapture* m_outer = nullptr;
    bool m_nested = false;
    QList<QVariantMap> m_params;
    QStringList m_madeAnew;
    QList<Request> m_requests;
};
