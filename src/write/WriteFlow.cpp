#include "write/WriteFlow.h"

#include "common/SensitiveWordFilter.h"
#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "session/BaseUser.h"
#include "write/AnswerOnce.h"
#include "write/UnsettledWrites.h"

#include <QPointer>
#include <algorithm>
#include <memory>

WriteFlow::WriteFlow(QObject* parent) : QObject(parent), m_upload(new PictureUpload(this)) {}

WriteFlow::~WriteFlow()
{
    endLookUpWait();
}

QString WriteFlow::unknownOutcomeText()
{
    return QStringLiteral("未收到答复，无法确认是否已提交成功");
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
    if (m_inFlight || !m_loaded) {
        return false;
    }
    if (!passesChecks() || asksAboutSensitiveWords()) {
        return false;
    }
    m_abandoned = false;
    setInFlight(true);
    const QString subject = subjectNow();
    const WriteExchanges earlier = earlierWrites(subject);
    const bool removalWasOpen =
        m_removes && (subject.isEmpty() ? earlier.isOpen() : WriteExchanges::removalOpen(subject));
    // Sent now, the write could be taken before an earlier one to the same thing that the
    // service still holds, and then be undone by it: it waits for that one's end.
    if (!waitForEarlier(earlier, [this, subject, removalWasOpen, earlier] {
            afterEarlier(subject, removalWasOpen, earlier);
        })) {
        afterEarlier(subject, false, earlier);
    }
    return true;
}

void WriteFlow::proceed()
{
    if (m_unsettled) {
        decideThenSend();
    } else {
        // The send's own wait starts first, so the sign does not go in between.
        uploadAndSend();
        endLookUpWait();
    }
}

void WriteFlow::afterEarlier(const QString& subject, bool removalWasOpen,
                             const WriteExchanges& earlier)
{
    const bool ownLast = subject.isEmpty() || subject == m_sentSubject;
    std::optional<WriteResult> late;
    if (ownLast) {
        late = std::exchange(m_lateResult, std::nullopt);
    }
    if (removalWasOpen) {
        // It is deleted, or refused, by the deletion still open when this press came: nothing
        // more is sent, and that deletion's outcome is what the user is told.
        endLookUpWait();
        if (late) {
            finish(*late);
        } else if (earlier.endedUnanswered()) {
            tell(unknownOutcomeText(), Notice::Alert);
            finish(WriteResult::uncertain(), false);
        } else {
            // Answered to a screen that has gone: the lists load what the service holds
            // (UnsettledWrites, announced when it ended).
            setInFlight(false);
        }
        return;
    }
    if (m_unsettled && late) {
        // A record made from other words than the press carries now (a second comment typed
        // while the first was held) is not the one pressed for: the kind's look-up decides.
        if (late->isDone() && m_lookUp && m_lateTexts != textsNow()) {
            proceed();
            return;
        }
        m_unsettled = false;
        if (late->isDone()) {
            // The record the late answer made: not made again.
            endLookUpWait();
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
    beginLookUpWait();
    setWaitingForEarlier(true);
    QPointer<WriteFlow> self(this);
    earlier.whenEnded(this, [self, attempt, next = std::move(next)] {
        if (!self || !self->m_inFlight || self->m_attempt != attempt ||
            !self->m_waitingForEarlier) {
            return;
        }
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

void WriteFlow::decideThenSend()
{
    // An exchange that ended without any answer may still be held by the service, which may
    // answer a look-up first once it is back; an answered one (late or not) was taken or not.
    m_confirmMiss = m_lastWrite.endedUnanswered();
    if (m_lookUp) {
        lookUpThenSend();
    } else {
        endLookUpWait();
        askThenSend();
    }
}

void WriteFlow::uploadAndSend()
{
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
            self->setInFlight(false);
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
                self->m_unsettled = false;
                self->endLookUpWait();
                self->finish(WriteResult::foundAfterLostAnswer(self->m_foundMessage));
                break;
            case Found::No:
                if (std::exchange(self->m_confirmMiss, false)) {
                    // The first answer after a silence: asked once more before anything goes.
                    self->lookUpThenSend();
                    break;
                }
                self->m_unsettled = false;
                // The send's own wait starts first, so the sign does not go in between.
                self->uploadAndSend();
                self->endLookUpWait();
                break;
            case Found::Unknown:
                self->endLookUpWait();
                self->finish(WriteResult::uncertain());
                break;
            }
        },
        Found::Unknown);
    m_lookUp(std::move(answer));
}

void WriteFlow::beginLookUpWait()
{
    // The look-up is part of the press: it waits under the sign a send waits under, which its
    // own requests (list pages read quietly) may not show. The new wait starts before the old
    // one ends, so the sign does not go in between.
    const RequestPresenter::WaitId previous =
        std::exchange(m_lookUpWait, Connector::startActivityIndicatorWithTitle(QString(), this));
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
            self->setInFlight(false);
            return;
        }
        self->m_unsettled = false;
        self->uploadAndSend();
    });
}

void WriteFlow::send(const UploadedPictures& pictures)
{
    if (!m_write) {
        setInFlight(false);
        return;
    }
    const quint64 attempt = ++m_attempt;
    const quint64 serial = ++m_sendSerial;
    const QString subject = subjectNow();
    const QStringList texts = textsNow();
    m_sentSubject = subject;
    m_lateResult.reset();
    m_lastOutcomeUnknown = false;
    m_sentAt = QDateTime::currentDateTime();
    QPointer<WriteFlow> self(this);
    // A late answer settles only a write whose first answer left it open.
    auto leftOpen = std::make_shared<bool>(false);
    auto first = [self, attempt, leftOpen](const WriteResult& result) {
        *leftOpen = result.outcome == WriteOutcome::Uncertain;
        const bool refused = result.outcome == WriteOutcome::Refused;
        // One answer per write. Nobody hears it when the screen has gone or left the write:
        // the write may have landed after the lists shown next were loaded.
        if (!self || !self->m_inFlight || self->m_attempt != attempt) {
            if (!refused) {
                UnsettledWrites::ended();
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
    auto late = [self, serial, subject, texts, leftOpen](const WriteResult& result) {
        if (self && std::exchange(*leftOpen, false)) {
            self->settleLate(serial, subject, texts, result);
        }
    };
    // The request layer drops the block of a cancelled request without calling it. The write
    // then ends as uncertain (it may have reached the service), so that the button and back are
    // free again.
    auto dropped = [self, attempt] {
        if (!self || !self->m_inFlight || self->m_attempt != attempt) {
            UnsettledWrites::ended();
            return;
        }
        self->finish(WriteResult::uncertain(), self->m_createsRecord);
        UnsettledWrites::ended();
    };
    auto answer =
        answerThenLate<WriteResult>(std::move(first), std::move(late), std::move(dropped));
    // The flow tells a lost answer in its own words (finish), and hears the late answer that
    // may follow.
    m_lastWrite = WriteExchanges::send([&] { m_write(pictures, std::move(answer)); },
                                       {true, true, subject, m_removes});
}

void WriteFlow::settleLate(quint64 serial, const QString& subject, const QStringList& texts,
                           const WriteResult& result)
{
    if (result.outcome == WriteOutcome::Uncertain || m_abandoned) {
        return;
    }
    const bool latest = serial == m_sendSerial;
    if (!latest && (subject.isEmpty() || subject == m_sentSubject)) {
        // A later write to the same thing went after it: that one's answer is what counts.
        return;
    }
    if (latest) {
        m_lastOutcomeUnknown = false;
        if (m_inFlight) {
            // A press waits for this write's end: it decides then, knowing this answer.
            m_lateResult = result;
            m_lateTexts = texts;
            return;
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
            m_lateTexts = texts;
        }
        return;
    }
    if (latest && m_createsRecord) {
        m_unsettled = false;
    }
    const bool refused = result.outcome == WriteOutcome::Refused;
    if (!result.message.isEmpty()) {
        tell(result.message, refused ? m_refusalNotice.value_or(m_resultNotice) : m_resultNotice);
    }
    // A form the user went on writing in after the answer was given up for lost is told that
    // the earlier write went, and keeps what was written since.
    if (!refused && latest && texts != textsNow()) {
        return;
    }
    const Handler handler = refused ? m_onRefused : m_onDone;
    if (handler) {
        handler(result);
    }
}

void WriteFlow::abandon()
{
    endLookUpWait();
    setWaitingForEarlier(false);
    m_abandoned = true;
    ++m_attempt;
    setInFlight(false);
}

void WriteFlow::finish(const WriteResult& result, bool tellUnknown)
{
    setInFlight(false);
    if (m_abandoned) {
        return;
    }
    const bool leftOpen = result.outcome == WriteOutcome::Uncertain;
    if (m_createsRecord) {
        m_unsettled = leftOpen;
    }
    m_lastOutcomeUnknown = leftOpen;
    // An answer that came and says nothing readable is the builder's to word, where it has
    // words for it; one that did not come is not a failure.
    const bool answerLost = leftOpen && (!m_lastWrite.answered() || result.message.isEmpty());
    if (answerLost) {
        if (tellUnknown) {
            // Not the builder's failure words, which would tell a write that may have been made
            // as not made; and an alert that waits for "确定", so that it is read.
            tell(unknownOutcomeText(), Notice::Alert);
        }
    } else if (!result.message.isEmpty()) {
        const bool refused = result.outcome == WriteOutcome::Refused;
        tell(result.message, refused ? m_refusalNotice.value_or(m_resultNotice) : m_resultNotice);
    }
    Handler handler;
    switch (result.outcome) {
    case WriteOutcome::Done:
        handler = m_onDone;
        break;
    case WriteOutcome::Refused:
        handler = m_onRefused;
        break;
    case WriteOutcome::Uncertain:
        handler = m_onUncertain;
        break;
    }
    if (handler) {
        handler(result);
    }
}

void WriteFlow::setInFlight(bool inFlight)
{
    if (m_inFlight == inFlight) {
        return;
    }
    m_inFlight = inFlight;
    emit inFlightChanged(inFlight);
}
