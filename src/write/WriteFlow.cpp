#include "write/WriteFlow.h"

#include "common/CGSensitiveWord.h"
#include "net/RequestPresenter.h"
#include "session/BaseUser.h"

#include <QPointer>

WriteFlow::WriteFlow(QObject* parent) : QObject(parent), m_upload(new PictureUpload(this)) {}

WriteFlow& WriteFlow::check(std::function<QString()> check)
{
    m_checks.push_back(std::move(check));
    return *this;
}

WriteFlow& WriteFlow::refuseDemo(QString message)
{
    m_refuseDemo = true;
    m_demoMessage = std::move(message);
    return *this;
}

WriteFlow& WriteFlow::sensitiveText(std::function<QString()> get,
                                    std::function<void(const QString&)> put)
{
    m_getText = std::move(get);
    m_putText = std::move(put);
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

WriteFlow& WriteFlow::onDone(std::function<void(const WriteResult&)> handler)
{
    m_onDone = std::move(handler);
    return *this;
}

WriteFlow& WriteFlow::onRefused(std::function<void(const WriteResult&)> handler)
{
    m_onRefused = std::move(handler);
    return *this;
}

WriteFlow& WriteFlow::onUncertain(std::function<void(const WriteResult&)> handler)
{
    m_onUncertain = std::move(handler);
    return *this;
}

WriteFlow& WriteFlow::autoDismissDone(bool on)
{
    m_autoDismissDone = on;
    return *this;
}

void WriteFlow::load(Load load)
{
    m_loaded = false;
    emit loadedChanged(false);
    if (!load) {
        return;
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

void WriteFlow::tell(const QString& message)
{
    RequestPresenter::current()->showMessage(message, QStringLiteral("确定"));
}

bool WriteFlow::submit()
{
    if (m_inFlight || !m_loaded) {
        return false;
    }
    if (m_refuseDemo && BaseUser::shareInstance().isFreeExperience()) {
        tell(m_demoMessage);
        return false;
    }
    for (const auto& check : m_checks) {
        const QString failure = check ? check() : QString();
        if (!failure.isEmpty()) {
            tell(failure);
            return false;
        }
    }
    if (m_getText) {
        CGSensitiveWord& filter = CGSensitiveWord::shareInstance();
        const QString text = m_getText();
        const QString processed = filter.sensitiveWordIsInString(text);
        if (filter.isExsit()) {
            QPointer<WriteFlow> self(this);
            RequestPresenter::current()->showTitle(
                QStringLiteral("提示"), QStringLiteral("您输入的内容中存在敏感字，是否处理？"),
                QStringLiteral("取消"), QStringLiteral("确定"), false,
                [self, processed](int buttonIndex) {
                    if (self && buttonIndex == 1 && self->m_putText) {
                        self->m_putText(processed);
                    }
                });
            return false;
        }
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
    m_write(pictures, [self, attempt](const WriteResult& result) {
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
    std::function<void(const WriteResult&)> handler;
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
    if (result.message.isEmpty()) {
        if (handler) {
            handler(result);
        }
        return;
    }
    if (result.outcome == WriteOutcome::Done && m_autoDismissDone) {
        QPointer<WriteFlow> self(this);
        RequestPresenter::current()->showMessageAutoDismiss(result.message,
                                                            [self, handler, result](int) {
                                                                if (self && handler) {
                                                                    handler(result);
                                                                }
                                                            });
        return;
    }
    tell(result.message);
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
