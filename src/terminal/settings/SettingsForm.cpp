#include "terminal/settings/SettingsForm.h"

#include "session/BaseUser.h"
#include "session/FeatureRights.h"
#include "session/UserIdentity.h"
#include "terminal/TerminalWriteFlow.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"
#include "write/UnsettledWrites.h"
#include "write/WriteExchanges.h"

#include <QPointer>
#include <memory>
#include <utility>

SettingsForm::SettingsForm(QObject* screen) : QObject(screen)
{
    // After the lists that listen to the same announcement have asked their load: what they ask
    // covers it.
    UnsettledWrites::observe(this, [this] {
        QMetaObject::invokeMethod(this, &SettingsForm::readAfterUnheardWrite, Qt::QueuedConnection);
    });
}

void SettingsForm::readAfterUnheardWrite()
{
    const QString subject = m_subject ? m_subject() : QString();
    // A load on its way was asked after that write ended, or the page was filled after it was
    // listed (and a write open then is read again after by FreshRead's rule).
    if (!m_load || m_loading || subject.isEmpty() ||
        PressJournal::shared().lastListedUnder(subject) <= m_listedAtFill) {
        return;
    }
    QPointer<SettingsForm> self(this);
    WriteExchanges::openUnder(subject).whenEnded(this, [self] {
        if (self && !self->m_loading && !self->changedSinceFilled()) {
            self->reloadQuietly();
        }
    });
}

void SettingsForm::appeared()
{
    if (m_loadOnce && m_generation > 0) {
        return;
    }
    reload();
}

void SettingsForm::reload()
{
    if (!m_load) {
        // A screen that loads nothing shows what it was given.
        m_loaded = true;
        emit loadFinished(true);
        return;
    }
    const quint64 generation = ++m_generation; // counts the loads started, too
    m_loading = true;
    emit loadStarted();
    send(generation, m_quietLoad);
}

void SettingsForm::send(quint64 generation, bool quiet)
{
    QPointer<SettingsForm> self(this);
    auto load = [self, generation, quiet](std::optional<FreshRead::Answer> fresh) {
        // A load a newer one replaced is not asked again.
        if (!self || generation != self->m_generation) {
            return;
        }
        Answer answer;
        answer.m_form = self;
        answer.m_generation = generation;
        answer.m_fresh = std::move(fresh);
        // The load sends while it runs: the flag holds for that one load, asked again or not.
        const bool wasQuiet = std::exchange(self->m_quietLoad, quiet);
        self->m_load(answer, [self, generation](bool loaded) {
            if (!self || generation != self->m_generation) {
                return;
            }
            self->m_loading = false;
            self->m_loaded = loaded;
            // Rows the user typed and kept are still changes of theirs.
            if (!std::exchange(self->m_mergedTyping, false)) {
                self->m_filledPrint = self->formPrint();
            }
            self->m_listedAtFill = PressJournal::shared().listedCount();
            if (loaded) {
                self->settleLastRun();
            }
            emit self->loadFinished(loaded);
        });
        if (self) {
            self->m_quietLoad = wasQuiet;
        }
    };
    const QString subject = m_subject ? m_subject() : QString();
    if (subject.isEmpty()) {
        load(std::nullopt);
        return;
    }
    // A page that shows nothing from the service yet shows even a read older than a write at
    // once; one that does keeps what it shows until the read asked again after the write.
    FreshRead::ask(
        this, subject, [load](FreshRead::Answer fresh) { load(fresh); }, !m_loaded);
}

bool SettingsForm::Answer::take() const
{
    if (!m_form || m_generation != m_form->m_generation) {
        return false;
    }
    if (!m_fresh) {
        return true;
    }
    // Asked again after a write ended: what the user typed or chose since the form was filled
    // is not overwritten (a save of it goes after that write, and the page shows it).
    if (m_fresh->isAgain() && m_form->changedSinceFilled()) {
        if (m_form->m_keepsTypedRows && m_fresh->take()) {
            m_keepsTypedRows = true;
            m_form->m_mergedTyping = true;
            return true;
        }
        m_form->keepShown(m_generation);
        return false;
    }
    if (m_fresh->take()) {
        return true;
    }
    // Older than a write to what the page shows: the page keeps what it shows, and takes typing
    // and saves, until the read asked again once the write has ended.
    m_form->keepShown(m_generation);
    return false;
}

void SettingsForm::keepShown(quint64 generation)
{
    // After the reply's own handling, which ends with the answer not taken.
    QPointer<SettingsForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, generation] {
            // No loadFinished: nothing was filled in, and the page shows what it showed.
            if (self && generation == self->m_generation) {
                self->m_loading = false;
            }
        },
        Qt::QueuedConnection);
}

void SettingsForm::reloadQuietly()
{
    const bool wasQuiet = std::exchange(m_quietLoad, true);
    reload();
    m_quietLoad = wasQuiet;
}

bool SettingsForm::isDemo()
{
    return BaseUser::shareInstance().isFreeExperience();
}

bool SettingsForm::mayChange(Rights rights)
{
    if (rights == Rights::Anyone) {
        return true;
    }
    if (isDemo()) {
        AlertPresenter::shareInstance().showMessage(demoRefusal());
        return false;
    }
    if (rights == Rights::None) {
        return true;
    }
    const auto identity = BaseUser::shareInstance().userIdentity();
    const int userType = identity ? identity->user_type().toInt() : -1;
    if (userType == 0) {
        return FeatureRights::checkPermissionSetting(14);
    }
    if (userType == 1) {
        return FeatureRights::checkPermissionSetting(25);
    }
    return true;
}

WriteFlow* SettingsForm::newFlow(Rights rights)
{
    WriteFlow* flow = TerminalWriteFlow::make(parent() ? parent() : this);
    if (rights != Rights::Anyone) {
        flow->refuseDemo(demoRefusal());
    }
    return flow;
}

WriteFlow* SettingsForm::makeFlow(Rights rights)
{
    WriteFlow* flow = newFlow(rights);
    m_formFlows.append(flow);
    return flow;
}

void SettingsForm::settleLastRun()
{
    // Only what a load filled in tells what the service holds: a form that loads nothing shows
    // what it was given.
    if (!m_load) {
        return;
    }
    m_formFlows.removeAll(nullptr);
    bool settled = false;
    for (const QPointer<WriteFlow>& flow : std::as_const(m_formFlows)) {
        settled = flow->settleLastRun() || settled;
    }
    // A save pressed since, which that write could have undone, goes again now: what was just
    // read is older than it, and is read again once it has been answered.
    const QString subject = m_subject ? m_subject() : QString();
    if (settled && !subject.isEmpty() && WriteExchanges::openTo(subject).isOpen()) {
        QMetaObject::invokeMethod(this, &SettingsForm::reloadQuietly, Qt::QueuedConnection);
    }
}

QString SettingsForm::formPrint() const
{
    QStringList prints;
    for (const QPointer<WriteFlow>& flow : m_formFlows) {
        if (flow) {
            prints << flow->printNow();
        }
    }
    return prints.join(QLatin1Char('\n'));
}

bool SettingsForm::changedSinceFilled() const
{
    return formPrint() != m_filledPrint;
}

bool SettingsForm::save(WriteFlow* flow, Rights rights)
{
    if (!flow) {
        return false;
    }
    if (!mayChange(rights)) {
        return false;
    }
    if (m_saveNeedsLoad && (m_loading || !m_loaded)) {
        AlertPresenter::shareInstance().showMessage(
            m_loading ? QStringLiteral("数据同步中...")
                      : QStringLiteral("数据未能加载，请刷新后再保存"));
        return false;
    }
    return flow->submit();
}

bool SettingsForm::submit(Rights rights, const Write& write,
                          std::function<void(WriteBlock done)> send,
                          std::function<void(const WriteResult& result)> finished)
{
    // A write of its own, not the form's: what the form shows tells nothing of it.
    WriteFlow* flow = newFlow(rights);
    const QString subject = write.subject;
    flow->writesTo([subject] { return subject; });
    if (write.removes) {
        flow->removes();
    }
    flow->write([send = std::move(send)](const UploadedPictures&, WriteBlock done) {
        send(std::move(done));
    });
    reloadAfterWaitedWrites(
        flow, [flow, subject, finished = std::move(finished)](const WriteResult& result) {
            if (finished) {
                finished(result);
            }
            if (result.outcome == WriteOutcome::Uncertain && !subject.isEmpty()) {
                // Its late answer may still come: the flow stays to hear it until the exchange
                // ends.
                WriteExchanges::openTo(subject).whenEnded(flow, [flow] { flow->deleteLater(); });
            } else {
                flow->deleteLater();
            }
        });
    if (!save(flow, rights)) {
        delete flow;
        return false;
    }
    return true;
}

WriteFlow* SettingsForm::makeSaveFlow(Rights rights, std::function<QString()> subject,
                                      std::function<void(WriteBlock done)> send)
{
    WriteFlow* flow = makeFlow(rights);
    flow->writesTo(std::move(subject));
    flow->write([send = std::move(send)](const UploadedPictures&, WriteBlock done) {
        send(std::move(done));
    });
    reloadAfterWaitedWrites(flow, {});
    return flow;
}

void SettingsForm::reloadAfterWaitedWrites(WriteFlow* flow,
                                           std::function<void(const WriteResult& result)> finished)
{
    auto waited = std::make_shared<bool>(false);
    connect(flow, &WriteFlow::waitingForEarlierWriteChanged, flow,
            [waited](bool waiting) { *waited = *waited || waiting; });
    QPointer<SettingsForm> self(this);
    auto end = [self, waited, finished = std::move(finished)](const WriteResult& result) {
        if (finished) {
            finished(result);
        }
        const bool unknown = result.outcome == WriteOutcome::Uncertain;
        if (self && !unknown && *waited && self->m_load) {
            self->reloadQuietly();
        }
        // A flow that stays for the next press counts its waits afresh.
        if (!unknown) {
            *waited = false;
        }
    };
    flow->onDone(end).onRefused(end).onUncertain(end);
}
