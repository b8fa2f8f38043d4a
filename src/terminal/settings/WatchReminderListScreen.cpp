/*
 * Lists a watch's reminders, deletes them by swipe and opens the editor to add or change one. Each
 * load replaces m_dataSource, redraws the rows and decides anew whether the add button shows.
 * Adding and editing use the same segue: the row number sent with it, or -1 for an add, tells
 * prepareForSegue how to set up the editor. The subject names are static so that the editor can
 * name its writes as this list does.
 */
#include "terminal/settings/WatchReminderListScreen.h"

#include "platform/StoryboardSegue.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/WatchReminderCell.h"
#include "terminal/settings/WatchReminderEditorScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/RowActionButton.h"
#include "write/WriteSubject.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace
{
constexpr int kRowHeight = 55;
} // namespace

QString WatchReminderListScreen::remindersSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("reminder"));
}

QString WatchReminderListScreen::reminderSubject(const QString& imei,
                                                 const WatchReminderModel& reminder)
{
    // A reminder not yet stored has no id: the adds share one name.
    const QString id = reminder.identity.toString();
    // The reminder's name is built under the list's, so a write to one reminder also belongs to
    // the list that the load covers.
    return WriteSubject::of(remindersSubject(imei), id.isEmpty() ? QStringLiteral("new") : id);
}

WatchReminderListScreen::WatchReminderListScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGCNetWatchAlertListViewController"));
    tabBarItem()->setTitle(QStringLiteral("提醒功能"));
    addSegue(QStringLiteral("gotoAddVC"), Segue{QStringLiteral("LocationSetting"),
                                                QStringLiteral("CGCNetAddAlertViewController")});
    form()->setSubject([this] { return remindersSubject(imei()); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        QPointer<WatchReminderListScreen> self(this);
        TerminalSettingsRequests::getCNetGetWatchAlertListWithImei(
            this, imei(), [self, answer, done](const Result<QList<WatchReminderModel>>& result) {
                if (!self || !answer.take()) {
                    return;
                }
                // The swiped row is let go before the rows change, since its index may point to
                // another reminder afterwards.
                self->m_swipe.closeOpenRow(false);
                self->m_swipe.forgetOpenRow();
                self->m_dataSource = result.value.value_or(QList<WatchReminderModel>());
                self->m_kit->endLoading(false);
                self->m_kit->reloadData();
                self->m_kit->showEmpty(self->m_dataSource.isEmpty());
                // This must come after m_dataSource is set, because the button depends on whether
                // the list is empty.
                self->showAddButton();
                done(!result.failed());
            });
    });
    reloadAfterUnsettledWrites();
}

TableView* WatchReminderListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

QString WatchReminderListScreen::rowText(const QString& remindTime)
{
    // "2024-05-01T08:30:00" and the same with a space both become "2024年05月01号 08:30". Text in
    // another form, for example without seconds, gives an empty row text.
    QString text = remindTime;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time.isValid() ? time.toString(QStringLiteral("yyyy年MM月dd号 HH:mm")) : QString();
}

void WatchReminderListScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("listBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->addWidget(body);
    // The kit creates the table; tableView() is null before it.
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setRowHeight(kRowHeight);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(QStringLiteral("cell"), [] { return new WatchReminderCell; });
    m_kit->setLoadFirstPage([this] { form()->reload(); });
    m_swipe.attach(tableView());
}

void WatchReminderListScreen::viewWillAppear(bool animated)
{
    SettingsPage::viewWillAppear(animated);
    setHostTitle(QStringLiteral("提醒功能"));
    // The host's button is set again on each appearance, from the rows already loaded, without
    // waiting for a load.
    showAddButton();
}

void WatchReminderListScreen::showAddButton()
{
    // The phone adds a reminder only to an empty list.
    if (m_dataSource.isEmpty()) {
        setHostRightItem(QStringLiteral("新增"), [this] { addAlert(); });
    } else {
        // The empty title and action take away an add button set while the list was empty.
        setHostRightItem({}, {});
    }
}

int WatchReminderListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* WatchReminderListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<WatchReminderCell*>(tableView->dequeueReusableCell(QStringLiteral("cell")));
    cell->alertLbl()->setText(rowText(m_dataSource.at(indexPath.row).remind_time()));
    // One handler serves both buttons: type 1 edits and the other deletes. The row comes from the
    // button, not from the capture.
    auto tapped = [this](RowActionButton* button) {
        if (button->type == 1) {
            editRow(button->rowIndex);
        } else {
            deleteRow(button->rowIndex);
        }
    };
    cell->setActions({SwipeActionCell::makeAction(0, indexPath.row, kRowHeight, this, tapped),
                      SwipeActionCell::makeAction(1, indexPath.row, kRowHeight, this, tapped)});
    return cell;
}

void WatchReminderListScreen::addAlert()
{
    // The -1 has to be explicit: a sender that holds no number would convert to 0 and open the
    // first reminder for editing.
    performSegue(QStringLiteral("gotoAddVC"), -1);
}

void WatchReminderListScreen::editRow(int row)
{
    // The right to change is asked before the editor opens; adding does not ask here.
    if (SettingsForm::mayChange(SettingsForm::Rights::None)) {
        m_swipe.closeOpenRow(false);
        performSegue(QStringLiteral("gotoAddVC"), row);
    }
}

void WatchReminderListScreen::deleteRow(int row)
{
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    // The whole reminder is copied, so the delete still means the same one if a reload replaces
    // the rows before it is sent.
    const WatchReminderModel alert = m_dataSource.at(row);
    QPointer<WatchReminderListScreen> self(this);
    form()->submit(
        SettingsForm::Rights::None, {reminderSubject(imei(), alert), true},
        [this, alert](WriteBlock done) {
            TerminalSettingsRequests::deleteCNetWatchAlertWithAlertModel(this, alert,
                                                                         std::move(done));
        },
        [self](const WriteResult& result) {
            // The list is fetched again only after a finished delete, and the add button follows
            // from that load.
            if (self && result.isDone()) {
                self->m_kit->beginRefreshing();
            }
        });
}

void WatchReminderListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    auto* editor = qobject_cast<WatchReminderEditorScreen*>(segue.destination);
    // A segue to some other screen is left as it is.
    if (!editor) {
        return;
    }
    editor->setImei(imei());
    const int row = sender.toInt();
    if (row >= 0 && row < m_dataSource.size()) {
        // The type and the reminder must be set before the editor's viewDidLoad, which reads them
        // once to fill the picker. For type 0 it makes a fresh reminder with the current time, so
        // only the watch's imei is needed here.
        editor->setType(1);
        editor->setAlertModel(m_dataSource.at(row));
    } else {
        editor->setType(0);
    }
}
