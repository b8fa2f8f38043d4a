/*
 * Gives the period lists their common page: a table of switch rows with edit and delete actions,
 * an optional header with its own switch, and a status line. The form does the loading, and
 * loadFinished() then redraws the table from the subclass's rowCount() and rowAt(). Switches
 * report back through wkSwitch(), where a tag set on each one decides whether the subclass's
 * switchHeader() or switchRow() gets the change.
 */
#include "terminal/settings/PeriodListPage.h"

#include "terminal/model/PeriodModels.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/SilentCell.h"
#include "ui/ListScreenKit.h"
#include "ui/RowActionButton.h"
#include "ui/SwitchView.h"
#include "write/WriteSubject.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace
{
const char* kTag = "tag";
// Row tags are indexes from 0 up, so -1 cannot be mistaken for a row.
constexpr int kHeaderTag = -1;
} // namespace

PeriodListPage::PeriodListPage(QWidget* parent) : SettingsPage(parent) {}

TableView* PeriodListPage::tableView() const
{
    // Null until viewDidLoad() has made the kit.
    return m_kit ? m_kit->tableView() : nullptr;
}

void PeriodListPage::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    setStyleSheet(QStringLiteral("PeriodListPage { background: rgb(243, 243, 243); }"));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("listBody"));
    // Has to come before the lines below, as tableView() takes the table from the kit.
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setRowHeight(SilentCell::kRowHeight);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRow() asks for this same name and casts the cell to SilentCell unchecked, so the name
    // and the type made here must stay in step with it.
    tableView()->registerCell(QStringLiteral("SilentCell"), [] { return new SilentCell; });
    m_kit->setLoadFirstPage([this] { form()->reload(); });
    m_swipe.attach(tableView());
    m_swipe.closeWhenListMoves();
    connect(form(), &SettingsForm::loadFinished, this, [this] { loadFinished(); });
    connect(form(), &SettingsForm::loadStarted, this, [this] {
        // The label is created further down, after this connection, so a load that starts in
        // between finds none.
        if (m_statusLbl) {
            m_statusLbl->setText(QStringLiteral("数据同步中..."));
        }
    });

    m_statusLbl = new QLabel(this);
    m_statusLbl->setObjectName(QStringLiteral("statusLbl"));
    m_statusLbl->setAlignment(Qt::AlignCenter);
    m_statusLbl->setFixedHeight(30);
    m_statusLbl->setStyleSheet(QStringLiteral("color: gray; background: white;"));
    m_statusLbl->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_statusLbl);
    layout->addWidget(body, 1);
}

// The text is only remembered here and appears when the next load finishes. Before viewDidLoad()
// there is no label, and the wish to show it is then not kept.
void PeriodListPage::setStatusShown(bool shown, const QString& doneText)
{
    m_statusDone = doneText;
    if (m_statusLbl) {
        m_statusLbl->setVisible(shown);
    }
}

void PeriodListPage::loadFinished()
{
    if (m_statusLbl) {
        m_statusLbl->setText(m_statusDone);
    }
    // The open row is closed and forgotten before the table reloads, since its index may stand for
    // another period, or for none, afterwards.
    m_swipe.closeOpenRow(false);
    m_swipe.forgetOpenRow();
    m_kit->endLoading(false);
    m_kit->reloadData();
    m_kit->showEmpty(rowCount() == 0);
}

// A null switch is ignored, which lets callers pass one whose cell has since been deleted.
void PeriodListPage::putBack(SlidingSwitch* sender, bool status)
{
    if (sender) {
        sender->setStatus(status);
        sender->changeStatus(status);
    }
}

void PeriodListPage::wkSwitch(SlidingSwitch* sender, bool status)
{
    // A switch without the property would read as 0 and act on the first row, so the tag is set
    // before the delegate wherever a switch is prepared. A tag beyond the current rows, such as 3
    // with three rows left, is dropped.
    const int tag = sender->property(kTag).toInt();
    if (tag == kHeaderTag) {
        switchHeader(status, sender);
    } else if (tag >= 0 && tag < rowCount()) {
        switchRow(tag, status, sender);
    }
}

int PeriodListPage::numberOfRows(TableView*, int)
{
    return rowCount();
}

TableViewCell* PeriodListPage::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<SilentCell*>(tableView->dequeueReusableCell(QStringLiteral("SilentCell")));
    const Row row = rowAt(indexPath.row);
    cell->silentTitleLable()->setText(row.title);
    cell->silentDetailLable()->setText(row.detail);
    SlidingSwitch* sw = cell->wkSwitch();
    if (sw->status() != row.on) {
        putBack(sw, row.on);
    }
    // Renewed on every fill, because a reused cell still carries the row it served before.
    sw->setProperty(kTag, indexPath.row);
    sw->setDelegate(this);
    const int index = indexPath.row;
    auto tapped = [this](RowActionButton* button) {
        const int row = button->rowIndex;
        // Every type other than 1 deletes, so a further kind of action needs its own branch here
        // first.
        if (button->type == 1) {
            editRow(row);
        } else {
            deleteRow(row);
        }
    };
    cell->setActions({SwipeActionCell::makeAction(0, index, SilentCell::kRowHeight, this, tapped),
                      SwipeActionCell::makeAction(1, index, SilentCell::kRowHeight, this, tapped)});
    return cell;
}

int PeriodListPage::heightForHeader(TableView*, int)
{
    // Zero height goes with the null view from viewForHeader(); both depend on the title being
    // empty and must change together.
    return headerTitle().isEmpty() ? 0 : 40;
}

QWidget* PeriodListPage::viewForHeader(TableView*, int)
{
    if (headerTitle().isEmpty()) {
        return nullptr;
    }
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("SilentSectionHeader"));
    auto* title = new QLabel(headerTitle(), header);
    title->setObjectName(QStringLiteral("titleLabel"));
    // Shows the title literally, even if it contains characters that look like markup.
    title->setTextFormat(Qt::PlainText);
    auto* mySwitch = new SwitchView(header);
    mySwitch->setObjectName(QStringLiteral("mySwitch"));
    mySwitch->setVisible(headerSwitchShown());
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(15, 0, 10, 0);
    layout->addWidget(title, 1);
    layout->addWidget(mySwitch);
    SlidingSwitch* sw = mySwitch->wkSwitch();
    // Set before the delegate is attached, so the starting position is not reported to wkSwitch()
    // as a change by the user.
    putBack(sw, headerOn());
    sw->setProperty(kTag, kHeaderTag);
    sw->setDelegate(this);
    m_headerSwitch = headerSwitchShown() ? sw : nullptr;
    return header;
}

// List type 0 stands for alarms and any other for silence, both in the request and in the subject.
// No result handler is passed, so this method does nothing more when the answer comes.
bool PeriodListPage::sendListSwitch(int listType, bool on)
{
    EditAlarmOrSilentStatusParamModel param;
    param.type = listType;
    param.mt_status_alarm_silence->imei = imei();
    param.mt_status_alarm_silence->limiter = on ? 1 : 0;
    // Under the list's own subject, so that a load of the list sees it open.
    return form()->submit(
        SettingsForm::Rights::None,
        {WriteSubject::of(QStringLiteral("terminal"), imei(),
                          listType == 0 ? QStringLiteral("alarm") : QStringLiteral("silence"),
                          QStringLiteral("switch"))},
        [this, param](WriteBlock done) {
            TerminalSettingsRequests::changeImeiAlarmOrSilenceWithParam(this, param,
                                                                        std::move(done));
        },
        {});
}

void PeriodListPage::openEditor(const QString& segue, int row, bool guarded)
{
    // An unguarded call skips mayChange() altogether, including whatever it shows the user.
    if (guarded && !SettingsForm::mayChange(SettingsForm::Rights::Settings)) {
        return;
    }
    m_swipe.closeOpenRow(false);
    performSegue(segue, row);
}

std::function<void(const WriteResult&)> PeriodListPage::reloadAfterwards()
{
    QPointer<PeriodListPage> self(this);
    // The result is not looked at, so the list reloads after a refused or uncertain write as well
    // as a done one. The guarded pointer covers an answer that comes after the page is gone.
    return [self](const WriteResult&) {
        if (self) {
            self->form()->reload();
        }
    };
}
