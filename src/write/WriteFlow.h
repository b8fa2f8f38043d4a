#pragma once
// The one way a screen writes to the service (publish, edit, delete, approve, send, save):
// ordered checks where the first failure's message wins, the demo account's refusal, the
// sensitive-word question, picture upload with retry, exactly one write in flight, and the
// builder's judged outcome: done (close), refused (keep everything for another try) or
// uncertain (refresh). Writes to one thing go in the order pressed: a write waits for the
// still open exchange of an earlier write to the same thing (writesTo), whichever screen sent
// it. A write whose answer did not come is told as of unknown outcome, never as failed, and its
// late answer, when it comes, settles it on the screen that sent it. A write that makes a new
// record is never sent again while its last outcome is unknown until the service has been asked
// what it holds. A write whose outcome is unknown when it ends (its answer lost, or heard by
// nobody because its screen left) is announced (UnsettledWrites): the lists that show what it
// changes load again. Windowless: it speaks to the user through the request layer's presenter,
// so it runs in tests without a window. A screen binds its button and back button to it
// (ui/WriteFlowBinding).
#include "write/PictureUpload.h"
#include "write/WriteExchanges.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The question asked when a text holds listed words. "处理"/"确定" puts the processed text back;
// either answer stops this write so the user sees the text before writing again.
struct SensitiveWordQuestion {
    QString title = QStringLiteral("提示");
    QString message = QStringLiteral("您输入的内容中存在敏感字，是否处理？");
    QString process = QStringLiteral("确定");
};

class WriteFlow : public QObject
{
    Q_OBJECT
public:
    // Sends the write with the uploaded pictures (empty when there were none) and answers the
    // builder's judged result once; the builder ties its request to an owner, so a screen that
    // has gone gets no answer.
    using Write = std::function<void(const UploadedPictures& pictures, WriteBlock done)>;
    // Loads the record an edit starts from; answers whether it loaded.
    using Load = std::function<void(std::function<void(bool loaded)> loaded)>;
    using Handler = std::function<void(const WriteResult& result)>;
    // Whether the service holds the record a write makes: yes, no, or it could not be asked.
    enum class Found { Yes, No, Unknown };
    using LookUp = std::function<void(std::function<void(Found found)> answer)>;

    // How a message reaches the user: an alert that waits for "确定", or a notice that closes
    // by itself.
    enum class Notice { Alert, DismissItself };

    using SensitiveQuestion = SensitiveWordQuestion;

    // The flow's parent is the screen: it goes with it, and so do its answers.
    explicit WriteFlow(QObject* parent = nullptr);
    ~WriteFlow() override;

    // Where a check asks for a text the user must write, nothing or nothing but blanks (spaces
    // of any width, tabs, line breaks) is no text.
    static bool isNoText(const QString& text);

    // Checks, run in the order added; each answers an empty text to pass, or its message.
    WriteFlow& check(std::function<QString()> check);
    // A check whose message is told its own way rather than as checkNotice says.
    WriteFlow& check(std::function<QString()> check, Notice notice);
    // After the checks: refuses the demo account with this message, a notice that closes by
    // itself unless told otherwise.
    WriteFlow& refuseDemo(QString message, Notice notice = Notice::DismissItself);
    // A text the sensitive-word question looks at, and where the processed text goes. Several
    // texts are looked at in the order added; the first that holds a word asks.
    WriteFlow& sensitiveText(std::function<QString()> get, std::function<void(const QString&)> put,
                             SensitiveQuestion question = {});
    // What else the form would send besides its texts (chosen classes, subjects, time...): a
    // late answer closes the form only while this and the texts are as they were at the send,
    // and stands for a press that waited for it only then (else the look-up decides).
    WriteFlow& formState(std::function<QString()> state);
    // The pictures to upload before the write.
    WriteFlow& pictures(std::function<QList<QImage>()> pictures);
    WriteFlow& write(Write write);
    // What follows each outcome, run as the result's message (when it has one) is shown.
    WriteFlow& onDone(Handler handler);
    WriteFlow& onRefused(Handler handler);
    WriteFlow& onUncertain(Handler handler);
    // How a failed check is told (default: alert).
    WriteFlow& checkNotice(Notice notice);
    // How the result's message is told (default: a notice that closes by itself).
    WriteFlow& resultNotice(Notice notice);
    // How a refusal's message is told, where it differs from the other results'.
    WriteFlow& refusalNotice(Notice notice);
    // The write makes a new record, so sending it twice makes two. After an outcome left open
    // (the request went out and no answer came), the user is told so in an alert that waits for
    // "确定", and the next submit sends nothing before the service can tell: while the first
    // write's exchange is still open (its answer may come late) the press waits for it under the
    // send's sign, and back leaves; then lookUp finds the record (the write ends as done with
    // foundMessage), misses it (the write goes), or cannot ask (nothing is sent). When the first
    // exchange ended without any answer, the service may still hold it: a miss is confirmed by a
    // second look-up before the write goes. Without a lookUp the user is asked whether to send
    // again.
    WriteFlow& createsRecord(LookUp lookUp = {}, QString foundMessage = {});
    // What the write changes (a record's kind and id, a terminal's list, an account's
    // password...), read at each press. While an exchange of an earlier write to the same thing
    // is open (within its reply wait, or kept for a late answer), a press waits for it under the
    // send's sign, and back leaves; then it goes. Sent at once, it could be taken first and then
    // undone by the earlier one. Without it a press waits only for the flow's own last write.
    WriteFlow& writesTo(std::function<QString()> subject);
    // The write deletes what it writes to: pressed while a deletion of it is still open, it
    // sends nothing more and tells that deletion's outcome when it ends.
    WriteFlow& removes();

    // Loads the record for an edit; submit() refuses until it has loaded.
    void load(Load load);
    bool isLoaded() const { return m_loaded; }

    // Runs the flow. False when a write is already in flight or the record has not loaded
    // (the press is ignored), or it stopped before sending (a check, the demo refusal,
    // sensitive words).
    bool submit();
    bool isInFlight() const { return m_inFlight; }
    // The press waits for the exchange of an earlier write of unknown outcome to end; leaving
    // (back) is free meanwhile.
    bool isWaitingForEarlierWrite() const { return m_waitingForEarlier; }
    // For a screen that decides for itself what a press does after a write of unknown outcome
    // (it loads the record first): runs then at once when the last write's exchange has ended,
    // else once it ends, the flow in flight meanwhile, waiting as a second submit would (abandon
    // drops then). False when a write is in flight (the press is ignored).
    bool afterEarlierWrite(std::function<void()> then);
    // A record-making write's last outcome is unknown (see createsRecord).
    bool isUnsettled() const { return m_unsettled; }
    // The last write's answer did not come in its wait and has not come since.
    bool isLastOutcomeUnknown() const { return m_lastOutcomeUnknown; }
    // The screen has left: answers still on their way are dropped, nothing more is told (the
    // write's end is still announced to the lists, UnsettledWrites).
    void abandon();
    // When the last write went out (invalid before the first): a look-up ties a record the
    // service dated by its own clock to that write.
    QDateTime sentAt() const { return m_sentAt; }

    // The question a record-making write of unknown outcome asks before it goes again, where
    // nothing can be looked up; answers whether to send again.
    static void askToSendAgain(std::function<void(bool again)> answer);

    // What the user is told when a write's answer did not come.
    static QString unknownOutcomeText();

    // The picture upload, for tests to give their own uploader.
    PictureUpload* upload() const { return m_upload; }

signals:
    void inFlightChanged(bool inFlight);
    void waitingForEarlierWriteChanged(bool waiting);
    void loadedChanged(bool loaded);

private:
    struct SensitiveText {
        std::function<QString()> get;
        std::function<void(const QString&)> put;
        SensitiveQuestion question;
    };

    bool passesChecks();
    bool asksAboutSensitiveWords();
    void setInFlight(bool inFlight);
    void uploadAndSend();
    QString subjectNow() const;
    QStringList textsNow() const;
    // The open exchanges a press to subject waits for: the earlier writes to it, and the flow's
    // own last write where no subject tells or its record may still be made.
    WriteExchanges earlierWrites(const QString& subject) const;
    // Waits for earlier's open exchanges under the send's sign, then runs next; false (and
    // nothing runs) when none is open.
    bool waitForEarlier(const WriteExchanges& earlier, std::function<void()> next);
    void setWaitingForEarlier(bool waiting);
    // After the earlier writes ended: a deletion already made sends nothing, a record found
    // made by the late answer is not made again, anything else goes.
    void afterEarlier(const QString& subject, bool removalWasOpen, const WriteExchanges& earlier);
    void proceed();
    void decideThenSend();
    void lookUpThenSend();
    void beginLookUpWait();
    void endLookUpWait();
    void askThenSend();
    void send(const UploadedPictures& pictures);
    // The late answer of the write sent as serial to subject, with the texts it carried.
    void settleLate(quint64 serial, const QString& subject, const QStringList& texts,
                    const WriteResult& result);
    // tellUnknown: an uncertain end is told as of unknown outcome (not for a request dropped
    // unsent or unheard, of which nothing is known).
    void finish(const WriteResult& result, bool tellUnknown = true);
    static void tell(const QString& message, Notice notice);

    struct Check {
        std::function<QString()> check;
        std::optional<Notice> notice;
    };

    std::vector<Check> m_checks;
    QString m_demoMessage;
    Notice m_demoNotice = Notice::DismissItself;
    bool m_refuseDemo = false;
    std::vector<SensitiveText> m_texts;
    std::function<QString()> m_formState;
    std::function<QList<QImage>()> m_pictures;
    Write m_write;
    Handler m_onDone;
    Handler m_onRefused;
    Handler m_onUncertain;
    PictureUpload* m_upload = nullptr;
    Notice m_checkNotice = Notice::Alert;
    Notice m_resultNotice = Notice::DismissItself;
    std::optional<Notice> m_refusalNotice;
    bool m_inFlight = false;
    bool m_loaded = true;
    bool m_createsRecord = false;
    bool m_unsettled = false;
    bool m_lastOutcomeUnknown = false;
    std::function<QString()> m_subject;
    bool m_removes = false;
    // The last write sent: its serial, what it wrote, and its late answer while a press waits
    // for its end.
    quint64 m_sendSerial = 0;
    QString m_sentSubject;
    std::optional<WriteResult> m_lateResult;
    QStringList m_lateTexts;
    bool m_abandoned = false;
    LookUp m_lookUp;
    QString m_foundMessage;
    quint64 m_attempt = 0;
    quint64 m_lookUpWait = 0;
    QDateTime m_sentAt;
    // The last write sent: its exchange may stay open past its answer.
    WriteExchanges m_lastWrite;
    bool m_waitingForEarlier = false;
    // A look-up's miss is asked once more before the write goes again.
    bool m_confirmMiss = false;
};
