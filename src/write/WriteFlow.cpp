#include "write/WriteFlow.h"

#include "common/SensitiveWordFilter.h"
#include "net/RequestPresenter.h"
#include "session/BaseUser.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <memory>

WriteFlow::WriteFlow(QObject* parent) : QObject(parent), m_upload(new PictureUpload(this)) {}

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

bool WriteFlow::submit()
{
    if (m_inFlight || !m_loaded) {
        return false;
    }
    if (!passesChecks() || asksAboutSensitiveWords()) {
        return false;
    }
    setInFlight(true);
    const QList<QImage> images = m_pictures ? m_pictures() : QList<QImage>();
    if (images.isEmpty()) {
        send({});
        return true;
    }
    QPointer<WriteFlow> self(this);
    m_upload->start(images, [self](bool ok, const UploadedPictures& pictures) {
        if (!self) {
            return;
        }
        if (!ok) {
            // The user stopped after a failed upload: nothing was written, everything stays.
            self->setInFlight(false);
            return;
        }
        self->send(pictures);
    });
    return true;
}

void WriteFlow::send(const UploadedPictures& pictures)
{
    if (!m_write) {
        setInFlight(false);
        return;
    }
    const quint64 attempt = ++m_attempt;
    QPointer<WriteFlow> self(this);
    // The request layer drops the block of a cancelled request without calling it. The write
    // then ends as uncertain (it may have reached the service), so that the button and back are
    // free again; the block may go on a worker, so the ending is posted to the main thread.
    struct Unanswered {
        QPointer<WriteFlow> flow;
        quint64 attempt = 0;
        std::atomic<bool> answered{false};
        ~Unanswered()
        {
            if (answered.load() || !QCoreApplication::instance()) {
                return;
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [flow = flow, attempt = attempt] {
                    if (flow && flow->m_inFlight && flow->m_attempt == attempt) {
                        flow->finish(WriteResult::uncertain());
                    }
                },
                Qt::QueuedConnection);
        }
    };
    auto unanswered = std::make_shared<Unanswered>();
    unanswered->flow = self;
    unanswered->attempt = attempt;
    m_write(pictures, [self, attempt, unanswered](const WriteResult& result) {
        unanswered->answered = true;
        // One answer per write: a second call, or one for an attempt already ended, is dropped.
        if (!self || !self->m_inFlight || self->m_attempt != attempt) {
            return;
        }
        self->finish(result);
    });
}

void WriteFlow::finish(const WriteResult& result)
{
    setInFlight(false);
    if (!result.message.isEmpty()) {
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
