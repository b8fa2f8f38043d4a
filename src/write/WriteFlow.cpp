#include "write/WriteFlow.h"

#include "common/SensitiveWordFilter.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/Dispatch.h"
#include "session/BaseUser.h"
#include "write/AnswerOnce.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/UnsettledWrites.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>

struct WriteFlow::SentAs {
    // Set as the press really goes; its answer block does nothing before.
    bool sent = false;
    // It went after its screen had left.
    bool withoutScreen = false;
    quint64 attempt = 0;
    quint64 serial = 0;
    QString subject;
    WriteFlow::Print print;
    WriteFlow::Notice refusalNotice = WriteFlow::Notice::DismissItself;
    // Its first answer left the outcome open: a late answer settles it.
    bool leftOpen = false;
    // Its exchanges, once sent: what the answer made of it is noted there, for a press of the
    // same write from another screen that waits for it.
    WriteExchanges write;
};

namespace
{
// The verdict a press of the same write from another screen reads once the write has ended.
void noteVerdict(const WriteExchanges& write, const WriteResult& result, bool told)
{
    if (result.outcome == WriteOutcome::Uncertain) {
        return;
    }
    write.setVerdict({result.isDone(), result.message, told || result.told});
}

// A press's stand-in among the open writes ends as the write it stood for did.
void followEnd(const std::shared_ptr<OpenExchange>& placeholder, const WriteExchanges& sent)
{
    if (const std::optional<OpenExchange::Verdict> verdict = sent.verdict()) {
        placeholder->setVerdict(*verdict);
    }
    placeholder->markEnded(sent.answered());
}
} // namespace

WriteFlow::WriteFlow(QObject* parent) : QObject(parent), m_upload(new PictureUpload(this)) {}

WriteFlow::~WriteFlow()
{
    // Destroyed with its screen, which is partly gone by now: what follows the flow's signals
    // (the screen's buttons) is not told.
    const QSignalBlocker quiet(this);
    // Its screen has gone without leaving by back: a press that waits goes on all the same.
    if (!m_abandoned && m_inFlight) {
        abandon();
    }
    endLookUpWait();
    endOnItsWay();
}

namespace
{
int lastRunLookUpInterval = 20000;
} // namespace

QString WriteFlow::unknownOutcomeText()
{
    return UnknownOutcomeAlert::text();
}

QString WriteFlow::earlierPublishedText()
{
    return QStringLiteral("之前提交的内容已发布");
}

QString WriteFlow::lastRunLookUpText()
{
    return QStringLiteral("正在确认上次退出前的提交是否成功...");
}

QString WriteFlow::lastRunWaitText()
{
    return QStringLiteral("上次退出前的修改尚未确认，确认后将提交本次修改...");
}

PressJournal::Kind WriteFlow::kind() const
{
    if (m_removes) {
        return PressJournal::Kind::Removal;
    }
    return m_createsRecord ? PressJournal::Kind::Record : PressJournal::Kind::State;
}

int WriteFlow::lastRunLookUpIntervalMs()
{
    return lastRunLookUpInterval;
}

void WriteFlow::setLastRunLookUpIntervalForTesting(int ms)
{
    lastRunLookUpInterval = ms > 0 ? ms : 20000;
}

bool WriteFlow::isNoText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

WriteFlow& WriteFlow::check(std::function<QString()> check)
{
    m_checks.push_back({std::move(check), std::nullopt});
    return *this;
}

WriteFlow& WriteFlow::check(std::function<QString()> check, Notice notice)
{
    m_checks.push_back({std::move(check), notice});
    return *this;
}

WriteFlow& WriteFlow::refuseDemo(QString message, Notice notice)
{
    m_refuseDemo = true;
    m_demoMessage = std::move(message);
    m_demoNotice = notice;
    return *this;
}

WriteFlow& WriteFlow::sensitiveText(std::function<QString()> get,
                                    std::function<void(const QString&)> put,
                                    SensitiveQuestion question)
{
    m_texts.push_back({std::move(get), std::move(put), std::move(question)});
    return *this;
}

WriteFlow& WriteFlow::formState(std::function<QString()> state)
{
    m_formState = std::move(state);
    return *this;
}

WriteFlow& WriteFlow::recordFrom(std::function<QString()> record)
{
    m_recordFrom = std::move(record);
    return *this;
}

WriteFlow& WriteFlow::pictures(std::function<QList<QImage>()> pictures)
{
    m_pictures = std::move(pictures);
    return *this;
}

WriteFlow& WriteFlow::write(Write write)
{
    m_write = std::move(write);
    return *this;
}

WriteFlow& WriteFlow::onSending(std::function<void()> sending)
{
    m_onSending = std::move(sending);
    return *this;
}

WriteFlow& WriteFlow::onDone(Handler handler)
{
    m_onDone = std::move(handler);
    return *this;
}

WriteFlow& WriteFlow::onRefused(Handler handler)
{
    m_onRefused = std::move(handler);
    return *this;
}

WriteFlow& WriteFlow::onUncertain(Handler handler)
{
    m_onUncertain = std::move(handler);
    return *this;
}

WriteFlow& WriteFlow::createsRecord(LookUp lookUp, QString foundMessage)
{
    m_createsRecord = true;
    m_lookUp = std::move(lookUp);
    m_foundMessage = std::move(foundMessage);
    return *this;
}

WriteFlow& WriteFlow::whenMadeUnderChange(MadeUnderChange how, BecomeEditor becomeEditor)
{
    m_madeUnderChange = how;
    m_becomeEditor = std::move(becomeEditor);
    return *this;
}

WriteFlow& WriteFlow::writesTo(std::function<QString()> subject)
{
    m_subject = std::move(subject);
    return *this;
}

WriteFlow& WriteFlow::removes()
{
    m_removes = true;
    return *this;
}

WriteFlow& WriteFlow::checkNotice(Notice notice)
{
    m_checkNotice = notice;
    return *this;
}

WriteFlow& WriteFlow::resultNotice(Notice notice)
{
    m_resultNotice = notice;
    return *this;
}

WriteFlow& WriteFlow::refusalNotice(Notice notice)
{
    m_refusalNotice = notice;
    return *this;
}

void WriteFlow::load(Load load)
{
    if (!load) {
        return;
    }
    if (m_loaded) {
        m_loaded = false;
        emit loadedChanged(false);
    }
    QPointer<WriteFlow> self(this);
    load([self](bool loaded) {
        if (!self || self->m_loaded == loaded) {
            return;
        }
        self->m_loaded = loaded;
        if (loaded) {
            // The form shows what the service holds now.
            self->settleLastRun();
        }
        emit self->loadedChanged(loaded);
    });
}

void WriteFlow::tell(const QString& message, Notice notice)
{
    if (notice == Notice::DismissItself) {
        RequestPresenter::current()->showMessageAutoDismiss(message, {});
    } else {
        RequestPresenter::current()->showMessage(message, QStringLiteral("确定"));
    }
}

bool WriteFlow::passesChecks()
{
    for (const Check& check : m_checks) {
        const QString failure = check.check ? check.check() : QString();
        if (!failure.isEmpty()) {
            tell(failure, check.notice.value_or(m_checkNotice));
            return false;
        }
    }
    if (m_refuseDemo && BaseUser::shareInstance().isFreeExperience()) {
        tell(m_demoMessage, m_demoNotice);
        return false;
    }
    return true;
}

bool WriteFlow::asksAboutSensitiveWords()
{
    for (const SensitiveText& text : m_texts) {
        // A filter of its own reads the list as configured now.
        SensitiveWordFilter filter;
        const QString processed = filter.sensitiveWordIsInString(text.get());
        if (!filter.isExsit()) {
            continue;
        }
        QPointer<WriteFlow> self(this);
        const auto put = text.put;
        RequestPresenter::current()->showTitle(text.question.title, text.question.message,
                                               QStringLiteral("取消"), text.question.process, false,
                                               [self, put, processed](int buttonIndex) {
                                                   if (self && buttonIndex == 1 && put) {
                                                       put(processed);
                                                   }
                                               });
        return true;
    }
    return false;
}

QString WriteFlow::subjectNow() const
{
    return m_subject ? m_subject() : QString();
}

QStringList WriteFlow::textsNow() const
{
    QStringList texts;
    for (const SensitiveText& text : m_texts) {
        texts << (text.get ? text.get() : QString());
    }
    if (m_formState) {
        texts << m_formState();
    }
    return texts;
}

QString WriteFlow::picturesPrint() const
{
    QStringList keys;
    if (m_pictures) {
        // A picture kept is the same image object; one chosen again counts as a change.
        for (const QImage& image : m_pictures()) {
            keys << QString::number(image.cacheKey());
        }
    }
    return keys.join(QLatin1Char(','));
}

QString WriteFlow::picturesContentPrint() const
{
    if (!m_pictures) {
        return {};
    }
    const QList<QImage> images = m_pictures();
    if (m_pictureHashes.size() > 4 * images.size() + 16) {
        m_pictureHashes.clear();
    }
    QStringList hashes;
    for (const QImage& image : images) {
        auto it = m_pictureHashes.constFind(image.cacheKey());
        if (it == m_pictureHashes.cend()) {
            QCryptographicHash hash(QCryptographicHash::Sha1);
            hash.addData(QByteArray::number(image.width()) + 'x' +
                         QByteArray::number(image.height()) + ':' +
                         QByteArray::number(int(image.format())));
            // Row by row, without the bytes that pad a row out: a decoder leaves them as they
            // were, so two copies of one picture may differ there.
            const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
            for (int y = 0; y < image.height(); ++y) {
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                            rowBytes));
            }
            it = m_pictureHashes.insert(image.cacheKey(), hash.result().toHex());
        }
        hashes << QString::fromLatin1(*it);
    }
    return hashes.join(QLatin1Char(','));
}

QString WriteFlow::hashOf(const QString& print)
{
    if (print.isEmpty()) {
        return {};
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(print.toUtf8(), QCryptographicHash::Sha1).toHex());
}

WriteFlow::DryRunResult WriteFlow::dryRunOf(const Write& write)
{
    DryRunResult run;
    if (!write) {
        return run;
    }
    RequestCapture capture(RequestCapture::Mode::DryRun);
    write(UploadedPictures(), [](const WriteResult&) {});
    for (const QVariantMap& params : capture.paramsAsAsked()) {
        run.requests << QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(params)).toJson(QJsonDocument::Compact));
    }
    run.keepable = capture.isKeepable();
    return run;
}

QString WriteFlow::printNow() const
{
    const Print print = printOf(dryRunOf(m_write));
    return print.requests.isEmpty() ? print.form : print.requests;
}

WriteFlow::Print WriteFlow::printOf(const DryRunResult& run) const
{
    Print print;
    const QString pictures = picturesPrint();
    QStringList form = textsNow();
    form << pictures;
    print.form = form.join(QLatin1Char('\n'));
    if (!run.requests.isEmpty()) {
        QStringList requests = run.requests;
        if (m_formState) {
            requests << m_formState();
        }
        requests << pictures;
        print.requests = requests.join(QLatin1Char('\n'));
        // What the service is asked to hold, whichever screen asks: the form's own state is no
        // part of it, and pictures count by their content.
        const QString from = m_recordFrom ? m_recordFrom() : QString();
        QStringList record = from.isEmpty() ? run.requests : QStringList{from};
        record << picturesContentPrint();
        print.record = record.join(QLatin1Char('\n'));
    }
    return print;
}

WriteFlow::Press WriteFlow::makePress(const QString& subject)
{
    const DryRunResult run = dryRunOf(m_write);
    Press press;
    press.subject = subject;
    press.kind = kind();
    press.print = printOf(run);
    if (m_createsRecord && !m_removes && subject.isEmpty() && !press.print.record.isEmpty()) {
        press.madeKey = QStringLiteral("made:") + hashOf(press.print.record);
    }
    press.sentAs = std::make_shared<SentAs>();
    const bool hasPictures = m_pictures && !m_pictures().isEmpty();
    if (!m_write || hasPictures) {
        // Pictures are uploaded when the press's turn comes; the write is made then.
        return press;
    }
    if (run.requests.isEmpty() || !run.keepable) {
        return press;
    }
    RequestCapture keep(RequestCapture::Mode::Keep);
    m_write(UploadedPictures(), answerFor(press.sentAs));
    if (keep.isKeepable()) {
        press.requests = keep.takeRequests();
        press.prepared = !press.requests.isEmpty();
    }
    return press;
}

WriteBlock WriteFlow::answerFor(const std::shared_ptr<SentAs>& sentAs)
{
    QPointer<WriteFlow> self(this);
    auto first = [self, sentAs](const WriteResult& result) {
        if (!sentAs->sent) {
            return;
        }
        sentAs->leftOpen = result.outcome == WriteOutcome::Uncertain;
        const bool refused = result.outcome == WriteOutcome::Refused;
        const bool heard = self && self->m_inFlight && self->m_attempt == sentAs->attempt;
        noteVerdict(sentAs->write, result, heard || (sentAs->withoutScreen && refused));
        // One answer per write. Nobody hears it when the screen has gone or left the write:
        // the write may have landed after the lists shown next were loaded.
        if (!heard) {
            if (!refused) {
                UnsettledWrites::ended();
            } else if (sentAs->withoutScreen && !result.message.isEmpty()) {
                // A press that went on after its screen had gone is refused: the user is told
                // where they are now.
                tell(result.message, sentAs->refusalNotice);
            }
            return;
        }
        self->finish(result);
        // The service may take a write whose answer was lost once it is back, after the
        // lists that show it have loaded again.
        if (result.outcome == WriteOutcome::Uncertain) {
            UnsettledWrites::ended();
        }
    };
    auto late = [self, sentAs](const WriteResult& result) {
        bool told = false;
        if (self && std::exchange(sentAs->leftOpen, false)) {
            told = self->settleLate(sentAs->serial, sentAs->subject, sentAs->print, result);
        }
        noteVerdict(sentAs->write, result, told);
    };
    // The request layer drops the block of a cancelled request without calling it. The write
    // then ends as uncertain (it may have reached the service), so that the button and back are
    // free again. A press kept and never sent answers nothing.
    auto dropped = [self, sentAs] {
        if (!sentAs->sent) {
            return;
        }
        if (!self || !self->m_inFlight || self->m_attempt != sentAs->attempt) {
            UnsettledWrites::ended();
            return;
        }
        self->finish(WriteResult::uncertain(), self->m_createsRecord);
        UnsettledWrites::ended();
    };
    return answerThenLate<WriteResult>(std::move(first), std::move(late), std::move(dropped));
}

WriteExchanges WriteFlow::earlierWrites(const QString& subject) const
{
    WriteExchanges earlier = WriteExchanges::openTo(subject);
    if (subject.isEmpty() || m_unsettled) {
        earlier.join(m_lastWrite);
    }
    return earlier;
}

bool WriteFlow::submit()
{
    if (!m_loaded) {
        return false;
    }
    if (m_becoming) {
        // Goes once the form knows whether it is the made record's editor; shown on its way.
        m_pressedWhileBecoming = true;
        showOnItsWay();
        return true;
    }
    if (!passesChecks() || asksAboutSensitiveWords()) {
        return false;
    }
    const QString subject = subjectNow();
    if (m_inFlight) {
        return pressAgain(makePress(subject));
    }
    return start(makePress(subject));
}

bool WriteFlow::pressAgain(Press press)
{
    const auto same = [&press](const Press& other) {
        return other.subject == press.subject && other.print.sameAs(press.print);
    };
    // Already on its way, or already waiting for its turn: a double press is one press.
    if (same(m_press) || std::any_of(m_pending.cbegin(), m_pending.cend(), same)) {
        if (same(m_press) && !m_createsRecord) {
            // Changed back to what is on its way: that is the user's last word.
            dropPendingTo(press.subject);
        }
        withdrawPlaceholder(press);
        showOnItsWay();
        return false;
    }
    if (!m_createsRecord) {
        // A change of a thing pressed later than another that waits is the one the user wants
        // kept; a press for another thing (another row) is a press of its own.
        dropPendingTo(press.subject);
    }
    // A press to the same thing from another screen waits for this one too, and a quit does not
    // lose it.
    if (!m_createsRecord) {
        noteWaiting(press);
    }
    m_pending.append(std::move(press));
    showOnItsWay();
    return true;
}

void WriteFlow::noteWaiting(Press& press) const
{
    if (press.placeholder || press.subject.isEmpty()) {
        return;
    }
    press.placeholder = OpenExchange::placeholder();
    press.placeholder->setPrint(press.print.requests);
    QList<QVariantMap> requests;
    if (press.prepared) {
        for (const RequestCapture::Request& request : std::as_const(press.requests)) {
            requests.append(request.params);
        }
    }
    press.order =
        PressJournal::shared().noteWaiting(press.subject, kind(), requests, press.placeholder);
}

void WriteFlow::dropPendingTo(const QString& subject)
{
    for (Press& waiting : m_pending) {
        if (waiting.subject == subject) {
            withdrawPlaceholder(waiting);
        }
    }
    m_pending.removeIf([&subject](const Press& waiting) { return waiting.subject == subject; });
}

bool WriteFlow::start(Press press)
{
    m_abandoned = false;
    setInFlight(true);
    m_press = std::move(press);
    m_askFirst = false;
    m_madeAlready = false;
    const QString subject = m_press.subject;
    // A press that waited here for its turn stands among the open writes itself.
    WriteExchanges earlier = earlierWrites(subject).without(m_press.placeholder);
    // A write of the last run to the thing may still land, and no read can show whether it
    // did: this press is not told done while that one can still undo it.
    // A deletion is undone by no older write: it never waits so.
    m_waitsForLastRun =
        !m_createsRecord && !m_removes && PressJournal::shared().mustWaitForLastRun(subject);
    if (m_waitsForLastRun) {
        earlier.join(WriteExchanges::lastRunTo(subject));
    }
    // The same write still on its way (its answer lost, its exchange kept for a late one): it
    // is not sent again, and its outcome is the press's. A deletion of the thing is the same
    // deletion, from whichever screen.
    bool sameWasOpen = false;
    m_joined = WriteExchanges();
    if (m_removes) {
        sameWasOpen = subject.isEmpty() ? earlier.isOpen()
                                        : WriteExchanges::removalOpen(subject, m_press.placeholder);
        m_joined = earlier;
    } else {
        // This flow's own record-making write is settled by its own rule (createsRecord).
        const bool ownSame = !m_createsRecord && m_lastWrite.isOpen() && m_sentSubject == subject &&
                             m_sentPrint.surelySameAs(m_press.print);
        const WriteExchanges others =
            subject.isEmpty() || m_press.print.requests.isEmpty()
                ? WriteExchanges()
                : WriteExchanges::openWith(subject, m_press.print.requests)
                      .without(m_press.placeholder);
        sameWasOpen = ownSame || others.isOpen();
        m_joined = others;
        // The same new record pressed on another screen, or before a restart, whose answer may
        // still come: this press waits for it and takes its outcome.
        WriteExchanges sameRecord;
        WriteExchanges lastRunRecord;
        if (!m_press.madeKey.isEmpty()) {
            sameRecord = WriteExchanges::openTo(m_press.madeKey).without(m_lastWrite);
        }
        if (m_createsRecord && !m_press.print.record.isEmpty()) {
            // A record made under a thing (a comment of an activity) is listed under that
            // thing: the last run's write of the same content is the same record.
            lastRunRecord =
                WriteExchanges::lastRunTo(m_press.listedAs()).sending(hashOf(m_press.print.record));
        }
        if (sameRecord.isOpen()) {
            sameWasOpen = true;
            m_joined.join(sameRecord).join(lastRunRecord);
            earlier.join(sameRecord);
        } else if (lastRunRecord.isOpen()) {
            // The same record pressed before a restart: no connection of this run hears its
            // answer, so it is not waited for but looked up, now and while it may still land.
            m_lastWrite.join(lastRunRecord);
            m_unsettled = true;
        } else if (m_createsRecord && !m_unsettled && !m_press.print.record.isEmpty()) {
            // The same content pressed before, on any screen, within its bound: made, the user
            // says whether to publish it again; of unknown outcome, it is looked up first.
            qint64 since = 0;
            switch (PressJournal::shared().recordFate(m_press.listedAs(),
                                                      hashOf(m_press.print.record), &since)) {
            case PressJournal::Fate::Made:
                // A record made once for good (an account for a number) is the press's own;
                // one the user publishes may be published again, if the user says so.
                if (!m_lookUp && !m_foundMessage.isEmpty()) {
                    m_madeAlready = true;
                } else {
                    m_askFirst = true;
                }
                break;
            case PressJournal::Fate::Unknown:
                m_unsettled = true;
                m_knownSince = since;
                m_confirmMiss = true;
                break;
            case PressJournal::Fate::None:
                break;
            }
        }
        if (m_createsRecord && m_earlierLandedHere) {
            // This form's earlier press made its record while the form held something else.
            m_askFirst = true;
        }
    }
    m_pressIsSameAsOpen = sameWasOpen;
    if (earlier.isOpen() && !sameWasOpen) {
        noteWaiting(m_press);
    } else if (sameWasOpen) {
        withdrawPlaceholder(m_press);
    }
    // Sent now, the write could be taken before an earlier one to the same thing that the
    // service still holds, and then be undone by it: it waits for that one's end.
    if (!waitForEarlier(earlier,
                        [this, sameWasOpen, earlier] { afterEarlier(sameWasOpen, earlier); })) {
        afterEarlier(false, earlier);
    }
    return true;
}

void WriteFlow::startPending()
{
    if (m_inFlight || m_pending.isEmpty()) {
        endOnItsWay();
        return;
    }
    Press next = m_pending.takeFirst();
    start(std::move(next));
    // Its own wait, or its send's, shows it now.
    endOnItsWay();
}

void WriteFlow::proceed()
{
    if (m_unsettled) {
        decideThenSend();
    } else if (std::exchange(m_askFirst, false)) {
        askToPublishAnother();
    } else if (std::exchange(m_madeAlready, false)) {
        endLookUpWait();
        withdrawPlaceholder(m_press);
        finish(WriteResult::foundAfterLostAnswer(m_foundMessage));
    } else {
        // The send's own wait starts first, so the sign does not go in between.
        uploadAndSend();
        endLookUpWait();
    }
}

void WriteFlow::afterEarlier(bool sameWasOpen, const WriteExchanges& earlier)
{
    const bool ownLast = m_press.subject.isEmpty() || m_press.subject == m_sentSubject;
    std::optional<WriteResult> late;
    Print latePrint;
    if (ownLast) {
        late = std::exchange(m_lateResult, std::nullopt);
        latePrint = m_latePrint;
    }
    if (sameWasOpen) {
        // Nothing more is sent: the write still open when this press came is the press's own
        // (the same request, from this screen or another, or the deletion of the same thing),
        // and its outcome is told.
        endLookUpWait();
        withdrawPlaceholder(m_press);
        const std::optional<OpenExchange::Verdict> verdict = m_joined.verdict();
        if (late) {
            finish(*late);
        } else if (verdict) {
            // Told already where the user was, it is not told twice.
            const QString message =
                verdict->told ? QString()
                              : (verdict->message.isEmpty() && verdict->done ? m_foundMessage
                                                                             : verdict->message);
            finish(verdict->done ? WriteResult::foundAfterLostAnswer(message)
                                 : WriteResult::refused(message));
        } else if (!m_joined.isEmpty() && !m_removes) {
            // Another screen's write, whose answer nobody heard (its screen had gone): what it
            // made of the press is not known here. A record is looked up (or the user asked)
            // before it is made again; anything else goes once more, after it.
            if (m_createsRecord) {
                m_lastWrite = m_joined;
                m_unsettled = true;
                decideThenSend();
            } else {
                proceed();
            }
        } else if (earlier.endedUnanswered()) {
            finish(WriteResult::uncertain());
        } else {
            // Answered to a screen that has gone: the lists load what the service holds
            // (UnsettledWrites, announced when it ended).
            setInFlight(false);
            startPending();
        }
        return;
    }
    if (m_unsettled && late) {
        // A record made from another request than the press makes: the form's own rule says
        // what the press does now that the earlier content is published.
        if (late->isDone() && !latePrint.sameAs(m_press.print) &&
            (m_lookUp || m_madeUnderChange != MadeUnderChange::NewRecord)) {
            madeUnderChange(*late);
            return;
        }
        m_unsettled = false;
        if (late->isDone()) {
            // The record the late answer made: not made again.
            endLookUpWait();
            withdrawPlaceholder(m_press);
            WriteResult found = *late;
            found.found = true;
            if (found.message.isEmpty()) {
                found.message = m_foundMessage;
            }
            finish(found);
            return;
        }
    }
    proceed();
}

void WriteFlow::madeUnderChange(const WriteResult& made)
{
    QPointer<WriteFlow> self(this);
    switch (m_madeUnderChange) {
    case MadeUnderChange::NewRecord:
        // A second comment typed while the first was held is a second comment: the kind's
        // look-up decides whether this one was made too (from another screen), else it goes.
        proceed();
        return;
    case MadeUnderChange::Editor:
        m_unsettled = false;
        RequestPresenter::current()->showPassingNotice(earlierPublishedText());
        if (m_becomeEditor) {
            endLookUpWait();
            const quint64 attempt = ++m_attempt;
            m_becomeEditor(made, [self, attempt](bool became) {
                if (!self || !self->m_inFlight || self->m_attempt != attempt) {
                    return;
                }
                if (!became) {
                    self->askToPublishAnother();
                    return;
                }
                // The form changes the record now: the press goes as that change.
                self->m_createsRecord = false;
                withdrawPlaceholder(self->m_press);
                self->start(self->makePress(self->subjectNow()));
            });
            return;
        }
        askToPublishAnother();
        return;
    case MadeUnderChange::Ask:
        m_unsettled = false;
        askToPublishAnother();
        return;
    }
}

void WriteFlow::askToPublishAnother(std::function<void(bool publish)> answer)
{
    RequestPresenter::current()->showTitle(
        QStringLiteral("提示"), QStringLiteral("之前提交的内容已发布，是否再发布当前内容？"),
        QStringLiteral("取消"), QStringLiteral("发布"), false,
        [answer = std::move(answer)](int buttonIndex) { answer(buttonIndex == 1); });
}

void WriteFlow::askToPublishAnother()
{
    endLookUpWait();
    const quint64 attempt = ++m_attempt;
    QPointer<WriteFlow> self(this);
    askToPublishAnother([self, attempt](bool publish) {
        if (!self || !self->m_inFlight || self->m_attempt != attempt) {
            return;
        }
        if (!publish) {
            // Nothing more goes: the service holds the earlier content, the form the new.
            withdrawPlaceholder(self->m_press);
            self->setInFlight(false);
            self->startPending();
            return;
        }
        self->m_earlierLandedHere = false;
        self->uploadAndSend();
    });
}

bool WriteFlow::afterEarlierWrite(std::function<void()> then)
{
    if (m_inFlight || !then) {
        return false;
    }
    const WriteExchanges earlier = earlierWrites(subjectNow()).join(m_lastWrite);
    if (!earlier.isOpen()) {
        then();
        return true;
    }
    m_abandoned = false;
    m_press = Press();
    m_pressIsSameAsOpen = false;
    setInFlight(true);
    waitForEarlier(earlier, [this, then = std::move(then)] {
        m_lateResult.reset();
        endLookUpWait();
        setInFlight(false);
        then();
    });
    return true;
}

bool WriteFlow::waitForEarlier(const WriteExchanges& earlier, std::function<void()> next)
{
    if (!earlier.isOpen()) {
        return false;
    }
    // Whatever is asked or sent now could be answered before the service takes the write it
    // still holds: the press waits for that write's own end.
    const quint64 attempt = ++m_attempt;
    beginLookUpWait(m_waitsForLastRun ? lastRunWaitText() : QString());
    m_waitingFor = earlier;
    setWaitingForEarlier(true);
    QPointer<WriteFlow> self(this);
    earlier.whenEnded(this, [self, attempt, next = std::move(next)] {
        if (!self || !self->m_inFlight || self->m_attempt != attempt ||
            !self->m_waitingForEarlier) {
            return;
        }
        self->m_waitingFor = WriteExchanges();
        self->setWaitingForEarlier(false);
        next();
    });
    return true;
}

void WriteFlow::setWaitingForEarlier(bool waiting)
{
    if (m_waitingForEarlier == waiting) {
        return;
    }
    m_waitingForEarlier = waiting;
    emit waitingForEarlierWriteChanged(waiting);
}

bool WriteFlow::leavingDropsPress() const
{
    if (!m_inFlight) {
        return false;
    }
    // A press kept whole goes on without its screen, unless the service must first be asked
    // whether its record was made (the look-up is the screen's).
    const auto dropped = [this](const Press& press) { return !press.prepared || m_createsRecord; };
    const bool currentWaits = m_waitingForEarlier && !m_pressIsSameAsOpen;
    if (currentWaits &&
        (!m_press.prepared || (m_createsRecord && m_unsettled) || m_waitsForLastRun)) {
        return true;
    }
    return std::any_of(m_pending.cbegin(), m_pending.cend(), dropped);
}

void WriteFlow::decideThenSend()
{
    // An exchange that ended without any answer may still be held by the service, which may
    // answer a look-up first once it is back; an answered one (late or not) was taken or not.
    m_confirmMiss = m_lastWrite.endedUnanswered() || std::exchange(m_confirmMiss, false);
    if (m_lookUp) {
        lookUpThenSend();
    } else {
        endLookUpWait();
        askThenSend();
    }
}

void WriteFlow::uploadAndSend()
{
    if (m_press.prepared) {
        send({});
        return;
    }
    const QList<QImage> images = m_pictures ? m_pictures() : QList<QImage>();
    if (images.isEmpty()) {
        send({});
        return;
    }
    QPointer<WriteFlow> self(this);
    const quint64 attempt = m_attempt;
    m_upload->start(images, [self, attempt](bool ok, const UploadedPictures& pictures) {
        if (!self || self->m_attempt != attempt || !self->m_inFlight) {
            return;
        }
        if (!ok) {
            // The user stopped after a failed upload: nothing was written, everything stays.
            withdrawPlaceholder(self->m_press);
            self->setInFlight(false);
            self->startPending();
            return;
        }
        self->send(pictures);
    });
}

void WriteFlow::lookUpThenSend()
{
    const quint64 attempt = ++m_attempt;
    beginLookUpWait();
    QPointer<WriteFlow> self(this);
    // A look-up whose request was cancelled never answers: it could not ask.
    auto answer = answerOnce<Found>(
        [self, attempt](const Found& found) {
            if (!self || !self->m_inFlight || self->m_attempt != attempt) {
                return;
            }
            switch (found) {
            case Found::Yes:
                // What the last run sent has landed: it holds nothing back any more.
                self->m_lastWrite.settleLastRun({true, QString(), true});
                self->m_unsettled = false;
                self->endLookUpWait();
                withdrawPlaceholder(self->m_press);
                self->finish(WriteResult::foundAfterLostAnswer(self->m_foundMessage));
                break;
            case Found::No:
                if (std::exchange(self->m_confirmMiss, false)) {
                    // The first answer after a silence: asked once more before anything goes.
                    self->lookUpThenSend();
                    break;
                }
                if (self->m_lastWrite.holdsLastRun()) {
                    self->awaitLastRun();
                    break;
                }
                self->m_unsettled = false;
                // The send's own wait starts first, so the sign does not go in between.
                self->uploadAndSend();
                self->endLookUpWait();
                break;
            case Found::Unknown:
                self->endLookUpWait();
                withdrawPlaceholder(self->m_press);
                self->finish(WriteResult::uncertain());
                break;
            }
        },
        Found::Unknown);
    m_lookUp(std::move(answer));
}

void WriteFlow::awaitLastRun()
{
    // The press waits where it must, says why, and leaves back free; it is asked again now and
    // then, since the service may take the write any moment, and once more, confirmed, when the
    // write can no longer land.
    const quint64 attempt = ++m_attempt;
    beginLookUpWait(lastRunLookUpText());
    m_waitingFor = m_lastWrite;
    setWaitingForEarlier(true);
    QPointer<WriteFlow> self(this);
    auto again = [self, attempt](bool confirm) {
        if (!self || !self->m_inFlight || self->m_attempt != attempt) {
            return;
        }
        self->m_waitingFor = WriteExchanges();
        self->setWaitingForEarlier(false);
        self->m_confirmMiss = confirm && self->m_lastWrite.endedUnanswered();
        self->lookUpThenSend();
    };
    dispatchAfter(lastRunLookUpInterval, [again] { again(false); });
    m_lastWrite.whenEnded(this, [again] { again(true); });
}

void WriteFlow::beginLookUpWait(const QString& title)
{
    // The look-up is part of the press: it waits under the sign a send waits under, which its
    // own requests (list pages read quietly) may not show. The new wait starts before the old
    // one ends, so the sign does not go in between.
    const RequestPresenter::WaitId previous =
        std::exchange(m_lookUpWait, Connector::startActivityIndicatorWithTitle(title, this));
    if (previous) {
        Connector::stopActivityIndicator(previous);
    }
}

void WriteFlow::endLookUpWait()
{
    if (const RequestPresenter::WaitId wait = std::exchange(m_lookUpWait, 0)) {
        Connector::stopActivityIndicator(wait);
    }
}

void WriteFlow::showOnItsWay()
{
    // A press taken while the write is on its way shows that it is: under the sign, until its
    // turn comes (or the write it joins ends).
    if (!m_onItsWayWait) {
        m_onItsWayWait = Connector::startActivityIndicatorWithTitle(QString(), this);
    }
}

void WriteFlow::endOnItsWay()
{
    if (const RequestPresenter::WaitId wait = std::exchange(m_onItsWayWait, 0)) {
        Connector::stopActivityIndicator(wait);
    }
}

void WriteFlow::askToSendAgain(std::function<void(bool again)> answer)
{
    RequestPresenter::current()->showTitle(
        QStringLiteral("提示"),
        QStringLiteral("上次提交未收到答复，可能已经成功。确定再次提交吗？"),
        QStringLiteral("取消"), QStringLiteral("再次提交"), false,
        [answer = std::move(answer)](int buttonIndex) { answer(buttonIndex == 1); });
}

void WriteFlow::askThenSend()
{
    QPointer<WriteFlow> self(this);
    const quint64 attempt = m_attempt;
    askToSendAgain([self, attempt](bool again) {
        if (!self || !self->m_inFlight || self->m_attempt != attempt) {
            return;
        }
        if (!again) {
            withdrawPlaceholder(self->m_press);
            self->setInFlight(false);
            self->startPending();
            return;
        }
        self->m_unsettled = false;
        self->uploadAndSend();
    });
}

void WriteFlow::send(const UploadedPictures& pictures)
{
    if (!m_write) {
        withdrawPlaceholder(m_press);
        setInFlight(false);
        return;
    }
    const quint64 attempt = ++m_attempt;
    const quint64 serial = ++m_sendSerial;
    const std::shared_ptr<SentAs> sentAs = m_press.sentAs;
    sentAs->sent = true;
    sentAs->attempt = attempt;
    sentAs->serial = serial;
    sentAs->subject = m_press.subject;
    sentAs->print = m_press.print;
    sentAs->refusalNotice = m_refusalNotice.value_or(m_resultNotice);
    m_sentSubject = m_press.subject;
    m_sentPrint = m_press.print;
    m_lateResult.reset();
    setLastOutcomeUnknown(false);
    m_sentAt = QDateTime::currentDateTime();
    if (m_onSending) {
        m_onSending();
    }
    // The flow tells a lost answer in its own words (finish), and hears the late answer that
    // may follow.
    const WriteExchanges::Options options{
        true, true,   m_press.listedAs(), m_removes, hashOf(m_press.print.record), m_loadedPrint,
        {},   kind(), m_press.order};
    if (m_press.prepared) {
        QList<RequestCapture::Request> requests = std::exchange(m_press.requests, {});
        m_lastWrite =
            WriteExchanges::send([&] { RequestCapture::send(std::move(requests), false); }, options,
                                 m_press.print.requests);
    } else {
        WriteBlock answer = answerFor(sentAs);
        m_lastWrite = WriteExchanges::send([&] { m_write(pictures, std::move(answer)); }, options,
                                           m_press.print.requests);
    }
    sentAs->write = m_lastWrite;
    if (const std::shared_ptr<OpenExchange> placeholder =
            std::exchange(m_press.placeholder, nullptr)) {
        // It stood for this write while it waited; it ends as the write does.
        const WriteExchanges sent = m_lastWrite;
        sent.whenEnded(nullptr, [placeholder, sent] { followEnd(placeholder, sent); });
    }
}

void WriteFlow::sendWithoutScreen(Press press, const WriteExchanges& after, bool removes)
{
    press.sentAs->withoutScreen = true;
    after.whenEnded(nullptr, [press, removes]() mutable {
        // Sent as it was pressed, with no overlay: its screen has gone. Its answer goes to the
        // lists (UnsettledWrites), and a refusal is told.
        press.sentAs->sent = true;
        const WriteExchanges sent = WriteExchanges::send(
            [&] { RequestCapture::send(std::exchange(press.requests, {}), true); },
            {true,
             true,
             press.listedAs(),
             removes,
             hashOf(press.print.record),
             {},
             {},
             press.kind,
             press.order},
            press.print.requests);
        press.sentAs->write = sent;
        if (const std::shared_ptr<OpenExchange> placeholder = press.placeholder) {
            sent.whenEnded(nullptr, [placeholder, sent] { followEnd(placeholder, sent); });
        }
    });
}

QDateTime WriteFlow::lookUpSince() const
{
    qint64 first = m_lastWrite.firstSentAtMs();
    if (m_knownSince > 0 && (first == 0 || m_knownSince < first)) {
        first = m_knownSince;
    }
    return first > 0 ? QDateTime::fromMSecsSinceEpoch(first) : m_sentAt;
}

bool WriteFlow::settleLastRun()
{
    const QString subject = subjectNow();
    if (subject.isEmpty()) {
        return false;
    }
    m_loadedPrint = hashOf(printOf(dryRunOf(m_write)).record);
    return PressJournal::shared().settleLastRun(subject, m_loadedPrint);
}

void WriteFlow::withdrawPlaceholder(Press& press)
{
    if (const std::shared_ptr<OpenExchange> placeholder =
            std::exchange(press.placeholder, nullptr)) {
        placeholder->withdraw();
    }
}

bool WriteFlow::changedSince(const QString& subject, const Print& print) const
{
    // Another thing pressed since is no change of this one's form: the answer carries what it
    // was sent for.
    return subject == subjectNow() && !print.sameAs(printOf(dryRunOf(m_write)));
}

bool WriteFlow::settleLate(quint64 serial, const QString& subject, const Print& print,
                           const WriteResult& result)
{
    if (result.outcome == WriteOutcome::Uncertain || m_abandoned) {
        return false;
    }
    const bool latest = serial == m_sendSerial;
    if (!latest && (subject.isEmpty() || subject == m_sentSubject)) {
        // A later write to the same thing went after it: that one's answer is what counts.
        return false;
    }
    if (latest) {
        setLastOutcomeUnknown(false);
        if (m_inFlight) {
            // A press waits for this write's end: it decides then, knowing this answer.
            m_lateResult = result;
            m_latePrint = print;
            return false;
        }
    }
    // A screen's "visible" property; a parent that is no widget has none.
    const QVariant visible = parent() ? parent()->property("visible") : QVariant();
    const bool seen = !visible.isValid() || visible.toBool();
    if (!seen) {
        // A screen that another covers is not closed under it: the next press finds the
        // answer (afterEarlier).
        if (latest) {
            m_lateResult = result;
            m_latePrint = print;
        }
        return false;
    }
    if (latest && m_createsRecord) {
        m_unsettled = false;
    }
    const bool refused = result.outcome == WriteOutcome::Refused;
    if (!refused && changedSince(subject, print)) {
        // The form holds what the user changed after the answer was given up for lost: it stays
        // as it is, for its own press. A record was made all the same, and that is told; a
        // change that landed is no news over a newer one not yet saved.
        if (m_createsRecord && m_madeUnderChange != MadeUnderChange::NewRecord && result.isDone()) {
            // Told in a notice the user can work on under: a press of the form now is not lost.
            // Not the builder's own words, which would tell the form's content published. The
            // form's next press asks before it publishes another.
            RequestPresenter::current()->showPassingNotice(earlierPublishedText());
            m_earlierLandedHere = true;
            if (m_madeUnderChange == MadeUnderChange::Editor && m_becomeEditor) {
                // The form may have to look its record up first: a press meanwhile waits for
                // it, else it would make the record again (submit).
                m_becoming = true;
                QPointer<WriteFlow> self(this);
                m_becomeEditor(result, [self](bool became) {
                    if (!self || !std::exchange(self->m_becoming, false)) {
                        return;
                    }
                    if (became) {
                        self->m_createsRecord = false;
                        self->m_earlierLandedHere = false;
                    }
                    if (std::exchange(self->m_pressedWhileBecoming, false)) {
                        self->endOnItsWay();
                        self->submit();
                    }
                });
            }
            return true;
        }
        if (m_createsRecord && !result.message.isEmpty()) {
            // An input bar whose texts are each a record: the earlier one was made.
            RequestPresenter::current()->showPassingNotice(result.message);
            return true;
        }
        return false;
    }
    if (!result.message.isEmpty()) {
        tell(result.message, refused ? m_refusalNotice.value_or(m_resultNotice) : m_resultNotice);
    }
    const Handler handler = refused ? m_onRefused : m_onDone;
    if (handler) {
        handler(result);
    }
    return !result.message.isEmpty();
}

void WriteFlow::abandon()
{
    // A press that waits for the writes before it goes on as pressed once they have ended: the
    // user pressed it, and leaving is no reason to drop it. One that cannot go without its
    // screen is dropped (back asked first, WriteFlowBinding).
    if (m_inFlight && m_waitingForEarlier && !m_pressIsSameAsOpen && m_press.prepared &&
        !(m_createsRecord && m_unsettled) && !m_waitsForLastRun) {
        sendWithoutScreen(std::exchange(m_press, Press()), m_waitingFor, m_removes);
    } else {
        withdrawPlaceholder(m_press);
    }
    for (Press& press : m_pending) {
        if (press.prepared && !m_createsRecord) {
            // After everything still open to its thing, this flow's own last write among it.
            WriteExchanges after = WriteExchanges::openTo(press.subject).join(m_lastWrite);
            if (m_press.placeholder) {
                after.join(WriteExchanges::openTo(m_press.subject));
            }
            sendWithoutScreen(std::move(press), after, m_removes);
        } else {
            withdrawPlaceholder(press);
        }
    }
    m_pending.clear();
    // A press that waited for the form to become an editor goes with the form.
    m_becoming = false;
    m_pressedWhileBecoming = false;
    endLookUpWait();
    endOnItsWay();
    m_waitingFor = WriteExchanges();
    setWaitingForEarlier(false);
    m_abandoned = true;
    ++m_attempt;
    setInFlight(false);
}

void WriteFlow::finish(const WriteResult& result, bool tellUnknown)
{
    setInFlight(false);
    endOnItsWay();
    if (m_abandoned) {
        return;
    }
    const bool leftOpen = result.outcome == WriteOutcome::Uncertain;
    if (m_createsRecord) {
        m_unsettled = leftOpen;
    }
    setLastOutcomeUnknown(leftOpen);
    // A press made while this write was on its way is the user's latest word: the form is not
    // closed under it. (While an answer is awaited in time the form is under the send's sign;
    // what it holds is compared with what was sent when the answer comes late, settleLate.)
    const bool changed = result.isDone() && !result.found && !m_pending.isEmpty() &&
                         m_pending.first().subject == m_press.subject;
    // An answer that came and says nothing readable is the builder's to word, where it has
    // words for it; one that did not come is not a failure.
    const bool answerLost = leftOpen && (!m_lastWrite.answered() || result.message.isEmpty());
    if (answerLost) {
        if (tellUnknown) {
            // Not the builder's failure words, which would tell a write that may have been made
            // as not made; and an alert that waits for "确定", so that it is read.
            UnknownOutcomeAlert::tell(m_lastWrite, m_sentSubject);
        }
    } else if (!result.message.isEmpty() && (!changed || m_createsRecord)) {
        const bool refused = result.outcome == WriteOutcome::Refused;
        tell(result.message, refused ? m_refusalNotice.value_or(m_resultNotice) : m_resultNotice);
    }
    Handler handler;
    switch (result.outcome) {
    case WriteOutcome::Done:
        handler = changed ? Handler() : m_onDone;
        break;
    case WriteOutcome::Refused:
        handler = m_onRefused;
        break;
    case WriteOutcome::Uncertain:
        handler = m_onUncertain;
        break;
    }
    QPointer<WriteFlow> self(this);
    if (handler) {
        handler(result);
    }
    if (self) {
        self->startPending();
    }
}

void WriteFlow::setLastOutcomeUnknown(bool unknown)
{
    if (m_lastOutcomeUnknown == unknown) {
        return;
    }
    m_lastOutcomeUnknown = unknown;
    emit lastOutcomeUnknownChanged(unknown);
}

void WriteFlow::setInFlight(bool inFlight)
{
    if (m_inFlight == inFlight) {
        return;
    }
    m_inFlight = inFlight;
    emit inFlightChanged(inFlight);
}
