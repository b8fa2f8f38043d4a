#include "ui/PublishLeaveQuestion.h"

#include "platform/Dispatch.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <utility>

namespace
{
const QString kTitle = QStringLiteral("提示");
} // namespace

PublishLeaveQuestion::Stake& PublishLeaveQuestion::Stake::operator|=(const Stake& other)
{
    unpublished = unpublished || other.unpublished;
    mayBeOnService = mayBeOnService || other.mayBeOnService;
    // A press dropped is the one to tell: it is lost when the screen goes.
    if (other.press == WaitingPress::Dropped ||
        (other.press == WaitingPress::GoesOn && press == WaitingPress::None)) {
        press = other.press;
    }
    return *this;
}

PublishLeaveQuestion::Stake PublishLeaveQuestion::stakeOf(const WriteFlow* flow)
{
    Stake stake;
    if (!flow) {
        return stake;
    }
    stake.mayBeOnService = flow->isLastOutcomeUnknown() && !flow->isRemoval();
    if (flow->leavingDropsPress()) {
        stake.press = WaitingPress::Dropped;
    } else if (flow->isInFlight() &&
               (flow->isWaitingForEarlierWrite() || flow->hasPendingPress())) {
        stake.press = WaitingPress::GoesOn;
    }
    return stake;
}

QString PublishLeaveQuestion::message(const Stake& stake)
{
    QString text;
    if (stake.mayBeOnService) {
        text += QStringLiteral("上次提交未收到答复，可能已经成功。");
    }
    switch (stake.press) {
    case WaitingPress::None:
        break;
    case WaitingPress::GoesOn:
        // Whether it goes after the earlier write or was the same and sends nothing more,
        // leaving changes nothing of it.
        if (stake.mayBeOnService || stake.unpublished) {
            text += QStringLiteral("刚才的提交正在等待上次的结果，退出后也不会取消。");
        }
        break;
    case WaitingPress::Dropped:
        text += QStringLiteral("刚才的提交尚未发出，退出后将不再发出。");
        break;
    }
    if (text.isEmpty()) {
        return stake.unpublished ? QStringLiteral("尚未发布，确认退出？") : QString();
    }
    return text + QStringLiteral("确认退出？");
}

PublishLeaveQuestion::PublishLeaveQuestion(QObject* screen, std::function<Stake()> stake,
                                           std::function<void()> leave)
    : QObject(screen), m_stake(std::move(stake)), m_leave(std::move(leave))
{
}

PublishLeaveQuestion* PublishLeaveQuestion::ask(QObject* screen, std::function<Stake()> stake,
                                                std::function<void()> leave)
{
    if (!screen || !stake || message(stake()).isEmpty()) {
        return nullptr;
    }
    auto* question = new PublishLeaveQuestion(screen, std::move(stake), std::move(leave));
    question->show();
    return question;
}

PublishLeaveQuestion* PublishLeaveQuestion::askAboutForm(QObject* screen, WriteFlow* flow,
                                                         std::function<bool()> mayBeOnService,
                                                         std::function<void()> leave)
{
    QPointer<WriteFlow> guard(flow);
    auto stake = [guard, mayBeOnService = std::move(mayBeOnService)] {
        Stake stake = stakeOf(guard);
        stake.unpublished = true;
        stake.mayBeOnService = mayBeOnService && mayBeOnService();
        return stake;
    };
    PublishLeaveQuestion* question = ask(screen, std::move(stake), std::move(leave));
    return question ? question->follow(flow) : nullptr;
}

void PublishLeaveQuestion::show()
{
    m_text = message(m_stake());
    QPointer<PublishLeaveQuestion> self(this);
    const std::function<void()> leave = m_leave;
    AlertPresenter::shareInstance().askAbout(parent(), kTitle, m_text, QStringLiteral("取消"),
                                             QStringLiteral("退出"),
                                             [self, leave](AlertView*, int index) {
                                                 if (!self) {
                                                     return;
                                                 }
                                                 self->deleteLater();
                                                 if (index == 1 && leave) {
                                                     leave();
                                                 }
                                             });
    // Queued after the alert's own showing: the alert is on screen by then, unless one with the
    // same words already was (that question answers) or the screen has gone.
    dispatchMain([self] {
        if (!self) {
            return;
        }
        self->m_located = true;
        for (AlertView* view : AlertPresenter::shareInstance().alertViews()) {
            if (view->name() == self->m_text && view->actionBlock()) {
                self->m_view = view;
            }
        }
        if (!self->m_view) {
            self->deleteLater();
        }
    });
}

PublishLeaveQuestion* PublishLeaveQuestion::follow(WriteFlow* flow)
{
    if (!flow) {
        return this;
    }
    connect(flow, &WriteFlow::lastOutcomeUnknownChanged, this, [this] { review(); });
    connect(flow, &WriteFlow::inFlightChanged, this, [this] { review(); });
    connect(flow, &WriteFlow::waitingForEarlierWriteChanged, this, [this] { review(); });
    return this;
}

void PublishLeaveQuestion::review()
{
    // A late answer changes several things in one go (its outcome, the press that waited for
    // it): the question is read once they all have.
    if (std::exchange(m_reviewQueued, true)) {
        return;
    }
    QPointer<PublishLeaveQuestion> self(this);
    dispatchMain([self] {
        if (self) {
            self->m_reviewQueued = false;
            self->reviewNow();
        }
    });
}

void PublishLeaveQuestion::reviewNow()
{
    if (!m_located) {
        return;
    }
    if (!m_view || !AlertPresenter::shareInstance().alertViews().contains(m_view.data())) {
        // Answered, or closed by something else (a push opening other screens): not shown again.
        deleteLater();
        return;
    }
    const QString text = message(m_stake());
    if (text.isEmpty()) {
        // Nothing is lost by leaving any more: the question goes, and the screen stays as it is
        // for the user to read what came.
        AlertPresenter::shareInstance().closeMessage(m_text);
        deleteLater();
        return;
    }
    if (text != m_text) {
        m_text = text;
        m_view->setText(text);
        m_view->setName(text);
    }
}
