#pragma once
// The one way a screen writes to the service (publish, edit, delete, approve, send, save):
// ordered checks where the first failure's message wins, the demo account's refusal, the
// sensitive-word question, picture upload with retry, exactly one write in flight, and the
// builder's judged outcome: done (close), refused (keep everything for another try) or
// uncertain (refresh). Writes to one thing go in the order pressed: a write waits for the
// still open exchange of an earlier write to the same thing (writesTo), whichever screen sent
// it. Every press counts once: a press is taken whole as pressed (the requests its write
// makes), so that it goes as it was pressed also when its screen has gone before its turn; a
// press made while the flow's write is on its way goes after it, and one that would send the
// same as a write still on its way sends nothing more and waits for that write's outcome. A
// write whose answer did not come is told as of unknown outcome, never as failed, and its
// late answer, when it comes, settles it on the screen that sent it, but closes the form only
// while the form would still send what was sent (read from the request its write makes now),
// so that nothing changed since is thrown away. A write that makes a new
// record is never sent again while its last outcome is unknown until the service has been asked
// what it holds. A write whose outcome is unknown when it ends (its answer lost, or heard by
// nobody because its screen left) is announced (UnsettledWrites): the lists that show what it
// changes load again. Windowless: it speaks to the user through the request layer's presenter,
// so it runs in tests without a window. A screen binds its button and back button to it
// (ui/WriteFlowBinding).
#include "net/RequestCapture.h"
#include "write/PictureUpload.h"
#include "write/PressJournal.h"
#include "write/WriteExchanges.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QHash>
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
    // has gone gets no answer. It is also run to learn what the form would send now, with its
    // requests taken unsent (net/RequestCapture): it does nothing but make its requests, and
    // anything else that must happen as the write goes belongs in onSending.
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
    // What the write leaves the service holding, where its requests also carry what the
    // service makes anew at each write (the ids of a list's entries): a read showing the same
    // tells it landed. Without it, the requests themselves.
    WriteFlow& recordFrom(std::function<QString()> record);
    // The pictures to upload before the write.
    WriteFlow& pictures(std::function<QList<QImage>()> pictures);
    WriteFlow& write(Write write);
    // Runs as the write really goes (not when it is only asked what it would send).
    WriteFlow& onSending(std::function<void()> sending);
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
    // What a record-making form does when the record of an earlier press is known made while
    // the form holds something else (changed after the answer was lost): it is told, in words
    // of our own, that the earlier content was published, and then
    //   NewRecord: the form's next press makes a record of its own (an input bar whose texts
    //              are each a record: a second comment is a second comment);
    //   Editor:    the form becomes that record's editor (becomeEditor, answered true), and a
    //              press that waited goes as a change of it; answered false, as Ask;
    //   Ask:       a press that waited asks whether to publish the form's content as another
    //              record.
    enum class MadeUnderChange { NewRecord, Editor, Ask };
    using BecomeEditor =
        std::function<void(const WriteResult& made, std::function<void(bool became)> done)>;
    WriteFlow& whenMadeUnderChange(MadeUnderChange how, BecomeEditor becomeEditor = {});
    // What the write changes (a record's kind and id, a terminal's list, an account's
    // password...), read at each press. While an exchange of an earlier write to the same thing
    // is open (within its reply wait, or kept for a late answer), a press waits for it under the
    // send's sign, and back leaves; then it goes. Sent at once, it could be taken first and then
    // undone by the earlier one. Without it a press waits only for the flow's own last write.
    WriteFlow& writesTo(std::function<QString()> subject);
    // The write deletes what it writes to: pressed while a deletion of it is still open, it
    // sends nothing more and tells that deletion's outcome when it ends.
    WriteFlow& removes();
    bool isRemoval() const { return m_removes; }

    // Loads the record for an edit; submit() refuses until it has loaded.
    void load(Load load);
    bool isLoaded() const { return m_loaded; }

    // Runs the flow. While a write is in flight, a press that would send the same sends nothing
    // more (false; the sign shows it on its way), and one that would send something else goes
    // once that write has ended (of the presses that change one thing the latest, of those
    // that make records each one). False too when the record has not loaded, or the
    // press stopped before sending (a check, the demo refusal, sensitive words).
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
    // A press made while the write was in flight waits for its turn.
    bool hasPendingPress() const { return !m_pending.isEmpty(); }
    // Leaving the screen now would drop a press: one that waits and cannot go on without its
    // screen (a record that must be looked up first, pictures not yet uploaded).
    bool leavingDropsPress() const;
    // A record-making write's last outcome is unknown (see createsRecord).
    bool isUnsettled() const { return m_unsettled; }
    // The last write's answer did not come in its wait and has not come since.
    bool isLastOutcomeUnknown() const { return m_lastOutcomeUnknown; }
    // The screen has left: answers still on their way are dropped, nothing more is told (the
    // write's end is still announced to the lists, UnsettledWrites). A press that waits for an
    // earlier write goes on as it was pressed, once that write has ended, unless it cannot go
    // without its screen (leavingDropsPress).
    void abandon();
    // Where a look-up starts: when the first write that the press may repeat went out (this
    // flow's, another screen's, or the last run's, kept over the restart). A record the service
    // dated by its own clock is no older; the moment of this press tells nothing.
    QDateTime lookUpSince() const;
    // The form now shows what the service holds of what it writes (just read): a write of the
    // last run that sent just that has landed, and holds nothing back any more. What it shows is
    // kept with the next press, over a restart too: a press that sent just that would read alike
    // had it never landed. True when such a write ended here.
    bool settleLastRun();

    // The question a record-making write of unknown outcome asks before it goes again, where
    // nothing can be looked up; answers whether to send again.
    static void askToSendAgain(std::function<void(bool again)> answer);

    // The question a form asks when the record of an earlier press is known published while
    // it holds other content; answers whether to publish that content as another record.
    static void askToPublishAnother(std::function<void(bool publish)> answer);

    // What the user is told when a write's answer did not come.
    static QString unknownOutcomeText();
    // What a form that holds a change is told when the record of an earlier press is made.
    static QString earlierPublishedText();
    // What a press that waits for the look-up of a write of the last run shows meanwhile.
    static QString lastRunLookUpText();
    // What a press shows while it waits for a write of the last run that no read can tell
    // landed (PressJournal::mustWaitForLastRun).
    static QString lastRunWaitText();
    // How often that look-up is asked again while the last run's write may still land.
    static int lastRunLookUpIntervalMs();
    static void setLastRunLookUpIntervalForTesting(int ms);

    // What a press would send now: the requests the write makes, with the pictures chosen;
    // where the write makes none the layer can take at once, the texts and the form state.
    QString printNow() const;

    // The picture upload, for tests to give their own uploader.
    PictureUpload* upload() const { return m_upload; }

signals:
    void inFlightChanged(bool inFlight);
    void waitingForEarlierWriteChanged(bool waiting);
    void loadedChanged(bool loaded);
    // The last write's answer was given up for lost, or has come (late) since.
    void lastOutcomeUnknownChanged(bool unknown);

private:
    struct SensitiveText {
        std::function<QString()> get;
        std::function<void(const QString&)> put;
        SensitiveQuestion question;
    };
    struct Check {
        std::function<QString()> check;
        std::optional<Notice> notice;
    };
    // What a press sends: read from the requests its write makes (with the pictures chosen),
    // and from the form's texts, state and pictures, for the writes whose requests cannot be
    // read, or not at every moment.
    struct Print {
        QString requests; // empty: none could be read
        QString form;
        // What identifies the record the press makes, also on a form opened anew or after a
        // restart: the requests with the pictures' content rather than their copies in memory.
        QString record;
        // The same press: by the requests where both could be read, else by the form.
        bool sameAs(const Print& other) const
        {
            if (!requests.isEmpty() && !other.requests.isEmpty()) {
                return requests == other.requests;
            }
            return form == other.form;
        }
        // Known the same from the requests: texts alone do not tell two writes apart.
        bool surelySameAs(const Print& other) const
        {
            return !requests.isEmpty() && requests == other.requests;
        }
    };
    // How a sent write answers: filled as it goes, read by its answer block.
    struct SentAs;
    // One press: what it writes to and sends, and, where the write could be taken whole, its
    // requests as pressed.
    struct Press {
        QString subject;
        Print print;
        // A new record's write names no thing that exists yet: it is listed among the open
        // writes under what it sends, so that the same press from another screen, or after a
        // restart, finds it open instead of making the record twice.
        QString madeKey;
        QString listedAs() const { return subject.isEmpty() ? madeKey : subject; }
        bool prepared = false;
        QList<RequestCapture::Request> requests;
        std::shared_ptr<SentAs> sentAs;
        // Stands for the press among the open writes while it waits, so that a later press
        // to the same thing waits for it.
        std::shared_ptr<OpenExchange> placeholder;
        // Its place in the journal, where it waited there first (0: none).
        quint64 order = 0;
        PressJournal::Kind kind = PressJournal::Kind::State;
    };

    bool passesChecks();
    bool asksAboutSensitiveWords();
    void setInFlight(bool inFlight);
    void setLastOutcomeUnknown(bool unknown);
    QString subjectNow() const;
    QStringList textsNow() const;
    QString picturesPrint() const;
    QString picturesContentPrint() const;
    static QString hashOf(const QString& print);
    // While the last run's write of the same record may still land: looked up again now and
    // then, and once more when it can no longer land, before anything goes.
    void awaitLastRun();
    // A record an earlier press made with other content is known made (a late answer) while a
    // press waits: what the form does then (whenMadeUnderChange).
    void madeUnderChange(const WriteResult& made);
    void askToPublishAnother();
    // What the journal notes the write as.
    PressJournal::Kind kind() const;
    // The press waits for its turn: it stands among the open writes to its thing (so that a
    // later press to it waits for it) and, kept whole, in the journal over a quit.
    void noteWaiting(Press& press) const;
    // What a dry run of the write found: the requests it makes, and whether they can be kept
    // whole to be sent later.
    struct DryRunResult {
        QStringList requests;
        bool keepable = false;
    };
    static DryRunResult dryRunOf(const Write& write);
    Print printOf(const DryRunResult& run) const;
    // The press as made now; its requests taken whole where the write allows it.
    Press makePress(const QString& subject);
    WriteBlock answerFor(const std::shared_ptr<SentAs>& sentAs);
    bool start(Press press);
    bool pressAgain(Press press);
    void dropPendingTo(const QString& subject);
    void startPending();
    // The open exchanges a press to subject waits for: the earlier writes to it, and the flow's
    // own last write where no subject tells or its record may still be made.
    WriteExchanges earlierWrites(const QString& subject) const;
    // Waits for earlier's open exchanges under the send's sign, then runs next; false (and
    // nothing runs) when none is open.
    bool waitForEarlier(const WriteExchanges& earlier, std::function<void()> next);
    void setWaitingForEarlier(bool waiting);
    // After the earlier writes ended: a press whose write was already on its way sends
    // nothing, a record found made by the late answer is not made again, anything else goes.
    void afterEarlier(bool sameWasOpen, const WriteExchanges& earlier);
    void proceed();
    void decideThenSend();
    void lookUpThenSend();
    void beginLookUpWait(const QString& title = {});
    void endLookUpWait();
    void showOnItsWay();
    void endOnItsWay();
    void askThenSend();
    void uploadAndSend();
    void send(const UploadedPictures& pictures);
    // The press goes on without its flow once after has ended.
    static void sendWithoutScreen(Press press, const WriteExchanges& after, bool removes);
    static void withdrawPlaceholder(Press& press);
    // The thing the press wrote to is still the one pressed for, and the form would now send
    // something else than the press did.
    bool changedSince(const QString& subject, const Print& print) const;
    // The late answer of the write sent as serial to subject, sending print; true when its
    // message was told.
    bool settleLate(quint64 serial, const QString& subject, const Print& print,
                    const WriteResult& result);
    // tellUnknown: an uncertain end is told as of unknown outcome (not for a request dropped
    // unsent or unheard, of which nothing is known).
    void finish(const WriteResult& result, bool tellUnknown = true);
    static void tell(const QString& message, Notice notice);

    std::vector<Check> m_checks;
    QString m_demoMessage;
    Notice m_demoNotice = Notice::DismissItself;
    bool m_refuseDemo = false;
    std::vector<SensitiveText> m_texts;
    std::function<QString()> m_formState;
    std::function<QString()> m_recordFrom;
    std::function<QList<QImage>()> m_pictures;
    Write m_write;
    std::function<void()> m_onSending;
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
    // The press in flight, and those made meanwhile, in the order made.
    Press m_press;
    QList<Press> m_pending;
    // The press in flight joined the same write still open, and sends nothing of its own; the
    // exchanges of that write where another screen sent it.
    bool m_pressIsSameAsOpen = false;
    WriteExchanges m_joined;
    // The last write sent: its serial, what it wrote and sent, and its late answer while a
    // press waits for its end.
    quint64 m_sendSerial = 0;
    QString m_sentSubject;
    Print m_sentPrint;
    std::optional<WriteResult> m_lateResult;
    Print m_latePrint;
    bool m_abandoned = false;
    LookUp m_lookUp;
    QString m_foundMessage;
    quint64 m_attempt = 0;
    quint64 m_lookUpWait = 0;
    quint64 m_onItsWayWait = 0;
    QDateTime m_sentAt;
    // The record print (hashed) of what the form last read from the service; empty if none.
    QString m_loadedPrint;
    // The last write sent: its exchange may stay open past its answer.
    WriteExchanges m_lastWrite;
    bool m_waitingForEarlier = false;
    // What the press that waits waits for.
    WriteExchanges m_waitingFor;
    // A look-up's miss is asked once more before the write goes again.
    bool m_confirmMiss = false;
    // The press waits for a write of the last run that no read can show landed.
    bool m_waitsForLastRun = false;
    // The same content is known published (the journal, or this form's earlier press landed
    // while it held something else): the press asks before it publishes another.
    bool m_askFirst = false;
    bool m_madeAlready = false;
    bool m_earlierLandedHere = false;
    // When the first press of the same record of unknown outcome went out, where the journal
    // tells it (another form's, or an earlier run's).
    qint64 m_knownSince = 0;
    MadeUnderChange m_madeUnderChange = MadeUnderChange::NewRecord;
    BecomeEditor m_becomeEditor;
    // The form is becoming the made record's editor after a late answer (it may look the record
    // up first), and a press made meanwhile waits for it.
    bool m_becoming = false;
    bool m_pressedWhileBecoming = false;
    // The pictures' content, by their copy in memory: hashed once per picture.
    mutable QHash<qint64, QByteArray> m_pictureHashes;
};
