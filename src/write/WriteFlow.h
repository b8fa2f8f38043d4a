#pragma once
// The one way a screen writes to the service (publish, edit, delete, approve, send, save):
// ordered checks where the first failure's message wins, the demo account's refusal, the
// sensitive-word question, picture upload with retry, exactly one write in flight, and the
// builder's judged outcome: done (close), refused (keep everything for another try) or
// uncertain (refresh). Windowless: it speaks to the user through the request layer's
// presenter, so it runs in tests without a window. A screen binds its button and back button
// to it (ui/WriteFlowBinding).
#include "write/PictureUpload.h"
#include "write/WriteResult.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class WriteFlow : public QObject
{
    Q_OBJECT
public:
    // Sends the write with the uploaded pictures (empty when there were none) and answers the
    // builder's judged result exactly once.
    using Write = std::function<void(const UploadedPictures& pictures, WriteBlock done)>;
    // Loads the record an edit starts from; answers whether it loaded.
    using Load = std::function<void(std::function<void(bool loaded)> loaded)>;

    // The flow's parent is the screen: it goes with it, and so do its answers.
    explicit WriteFlow(QObject* parent = nullptr);

    // Checks, run in the order added; each answers an empty text to pass, or its message.
    WriteFlow& check(std::function<QString()> check);
    // Refuses the demo account with this message (before any other check).
    WriteFlow& refuseDemo(QString message);
    // The text the sensitive-word question looks at, and where "确定" puts the processed text.
    // Either answer stops this write; the user looks at the text and writes again.
    WriteFlow& sensitiveText(std::function<QString()> get, std::function<void(const QString&)> put);
    // The pictures to upload before the write.
    WriteFlow& pictures(std::function<QList<QImage>()> pictures);
    WriteFlow& write(Write write);
    // What follows each outcome; the result's message is shown first when it has one.
    WriteFlow& onDone(std::function<void(const WriteResult&)> handler);
    WriteFlow& onRefused(std::function<void(const WriteResult&)> handler);
    WriteFlow& onUncertain(std::function<void(const WriteResult&)> handler);
    // Done messages close by themselves and the handler runs after; refusals wait for "确定".
    WriteFlow& autoDismissDone(bool on);

    // Loads the record for an edit; submit() refuses until it has loaded.
    void load(Load load);
    bool isLoaded() const { return m_loaded; }

    // Runs the flow. False when a write is already in flight (the press is ignored) or it
    // stopped before sending (a check, the demo refusal, sensitive words).
    bool submit();
    bool isInFlight() const { return m_inFlight; }

    // The picture upload, for tests to give their own uploader.
    PictureUpload* upload() const { return m_upload; }

signals:
    void inFlightChanged(bool inFlight);
    void loadedChanged(bool loaded);

private:
    void setInFlight(bool inFlight);
    void send(const UploadedPictures& pictures);
    void finish(const WriteResult& result);
    static void tell(const QString& message);

    std::vector<std::function<QString()>> m_checks;
    QString m_demoMessage;
    bool m_refuseDemo = false;
    std::function<QString()> m_getText;
    std::function<void(const QString&)> m_putText;
    std::function<QList<QImage>()> m_pictures;
    Write m_write;
    std::function<void(const WriteResult&)> m_onDone;
    std::function<void(const WriteResult&)> m_onRefused;
    std::function<void(const WriteResult&)> m_onUncertain;
    PictureUpload* m_upload = nullptr;
    bool m_autoDismissDone = true;
    bool m_inFlight = false;
    bool m_loaded = true;
    quint64 m_attempt = 0;
};
