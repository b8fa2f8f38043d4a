#include "terminal/settings/WatchReminderEditorScreen.h"

#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/WatchReminderListScreen.h"
#include "ui/WriteFlowBinding.h"
#include "write/RecordSearch.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{
const QString kStored = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

WatchReminderEditorScreen::WatchReminderEditorScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGCNetAddAlertViewController"));
}

void WatchReminderEditorScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 30, 15, 15);
    m_timeLbl = new QLabel(this);
    m_timeLbl->setObjectName(QStringLiteral("timeLbl"));
    m_timeLbl->setTextFormat(Qt::RichText);
    m_timeLbl->setWordWrap(true);
    layout->addWidget(m_timeLbl);
    m_datePicker = new class LabelledDatePicker(this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setMinimumHeight(220);
    layout->addWidget(m_datePicker);
    layout->addStretch(1);

    if (m_type == 0) {
        m_alertModel = WatchReminderModel();
        m_alertModel.imei = imei();
        m_alertModel.setRemind_time(Clock::now().toString(kStored));
    }
    m_datePicker->setTimeLabelHidden(true);
    m_datePicker->setDelegate(this);
    const QString stored = m_alertModel.remind_time();
    m_datePicker->setTime(stored);
    const QDateTime shown = QDateTime::fromString(stored, kStored);
    // Showing the stored moment must not round away its seconds before the user moves a wheel.
    LabelledDatePicker(m_datePicker, shown);
    m_alertModel.setRemind_time(stored);
    setHostTitle(QStringLiteral("闹钟设定"));

    m_flow = TerminalWriteFlow::make(this);
    m_flow->write([this](const UploadedPictures&, WriteBlock done) {
        if (m_type == 1) {
            TerminalSettingsRequests::editCNetWatchAlertWithAlertModel(this, m_alertModel,
                                                                       std::move(done));
        } else {
            TerminalSettingsRequests::addCNetWatchAlertWithAlertModel(this, m_alertModel,
                                                                      std::move(done));
        }
    });
    // A change goes after any still open write to the same reminder, an add after any still
    // open add.
    m_flow->writesTo(
        [this] { return WatchReminderListScreen::reminderSubject(imei(), m_alertModel); });
    if (m_type != 1) {
        // After a lost answer the reminders are asked first for one at this time: a second add
        // would only be refused as a reminder already there.
        m_flow->createsRecord(
            [this](std::function<void(WriteFlow::Found)> answer) {
                const QString time = m_alertModel.remind_time();
                TerminalSettingsRequests::getCNetGetWatchAlertListWithImei(
                    this, m_alertModel.imei,
                    [time, answer](const Result<QList<WatchReminderModel>>& reminders) {
                        if (reminders.failed()) {
                            answer(WriteFlow::Found::Unknown);
                            return;
                        }
                        for (const WatchReminderModel& reminder :
                             reminders.value.value_or(QList<WatchReminderModel>())) {
                            if (RecordSearch::sameMinute(reminder.remind_time(), time)) {
                                answer(WriteFlow::Found::Yes);
                                return;
                            }
                        }
                        answer(WriteFlow::Found::No);
                    });
            },
            QStringLiteral("保存成功"));
    }
    m_flow->onDone([this](const WriteResult&) {
        if (navigationController()) {
            navigationController()->popViewController(true);
        }
    });
    WriteFlowBinding::bindLeaving(m_flow, this);
    setHostRightItem(QStringLiteral("保存"), [this] { save(); });
}

void WatchReminderEditorScreen::LabelledDatePicker(class LabelledDatePicker*,
                                                   const QDateTime& dateChanged)
{
    m_timeLbl->setText(
        QStringLiteral("<span style=\"color:black\">您设置的闹钟时间为：</span>"
                       "<span style=\"color:orange\">%1</span>")
            .arg(dateChanged.toString(QStringLiteral("yyyy年MM月dd日 HH:mm")).toHtmlEscaped()));
    m_alertModel.setRemind_time(dateChanged.toString(kStored));
}

void WatchReminderEditorScreen::save()
{
    // Adding and saving a reminder are open to the demo account as well. A press while the
    // save is on its way goes to the flow: it sends nothing more for the same time, and a
    // changed time after that save.
    if (m_flow) {
        m_flow->submit();
    }
}
