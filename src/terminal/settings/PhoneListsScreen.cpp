/*
 * Shows the menu of a terminal's phone lists with how full each one is, and for a card the
 * hands-free switch. The table returned by rowsFor drives everything: the row count, the cell
 * kind, the count text and where a tap leads. One load fills m_settingModel and m_countsFailed,
 * and the cells are then drawn again from these two. A flip of the switch is sent through the form
 * under the same subject as the list saves, and the switch then follows the answer.
 */
#include "terminal/settings/PhoneListsScreen.h"

#include "platform/StoryboardSegue.h"
#include "platform/TableViewCell.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/PhoneListEditorScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/SwitchView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace
{
// A menu row: its title and, on the right, the count text or the hands-free switch.
class MenuCell : public TableViewCell
{
public:
    // The identifier decides which widget sits on the right: only the hands-free cell gets
    // switchView, the others get numberBtn. The pointer not used stays null, so callers test
    // switchView before they touch numberBtn.
    explicit MenuCell(const QString& identifier) : TableViewCell(identifier)
    {
        auto* layout = new QHBoxLayout(contentView());
        layout->setContentsMargins(15, 0, 10, 0);
        titleLbl = new QLabel(contentView());
        titleLbl->setObjectName(QStringLiteral("titleLbl"));
        titleLbl->setTextFormat(Qt::PlainText);
        layout->addWidget(titleLbl, 1);
        if (identifier == QStringLiteral("CGHandfreeCell")) {
            titleLbl->setText(QStringLiteral("免提通话"));
            switchView = new SwitchView(contentView());
            switchView->setObjectName(QStringLiteral("switchView"));
            layout->addWidget(switchView);
        } else {
            numberBtn = new QLabel(contentView());
            numberBtn->setObjectName(QStringLiteral("numberBtn"));
            numberBtn->setStyleSheet(
                QStringLiteral("color: %1;").arg(TerminalConstants::accent().name()));
            layout->addWidget(numberBtn);
            setAccessoryType(Accessory::DisclosureIndicator);
        }
    }
    void setNumberTitleWithMaxNum(int maxNum, int currentNum)
    {
        numberBtn->setText(QStringLiteral("%1/%2").arg(currentNum).arg(maxNum));
    }

    QLabel* titleLbl = nullptr;
    QLabel* numberBtn = nullptr;
    SwitchView* switchView = nullptr;
};
} // namespace

PhoneListsScreen::PhoneListsScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGMainFamilyCommunicateVC"));
    // selectRow performs these segues by name, and prepareForSegue compares the first name, so the
    // strings must stay the same in all three places.
    addSegue(QStringLiteral("gotoFCSettingVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGFamilyCommunicateSettingVC")});
    addSegue(QStringLiteral("gotoPartnerVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGPartnerListViewController")});
    // The counts and the hands-free switch: what the lists' saves write.
    form()->setSubject([this] { return PhoneListEditorScreen::allListsSubject(imei()); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        // The answer can come after the screen is gone, so the callback holds a guarded pointer
        // and tests it before anything else.
        QPointer<PhoneListsScreen> self(this);
        TerminalSettingsRequests::getFamilyCommunicateInfoCountWith(
            this, imei(),
            [self, answer, done](const Result<PhoneListSettingModel>& result) {
                if (!self || !answer.take()) {
                    return;
                }
                // Both fields are set before the table reloads, because countText and cellForRow
                // read them while the rows are drawn. An answer without a value also clears counts
                // loaded earlier.
                self->m_settingModel = result.value;
                self->m_countsFailed = result.failed();
                self->m_kit->reloadData();
                done(!result.failed());
            },
            form()->isQuietLoad());
    });
    reloadAfterUnsettledWrites();
}

// Each row holds its title, list type, maximum and the key of its count. A list type from 0 up is
// the one PhoneListEditorScreen::listType takes, and the maximum must equal the rows given there,
// such as 10 for type 1. Negative types are no phone lists: -1 is the hands-free switch, -2 the
// partner row. An unknown terminal type gives an empty menu.
QList<PhoneListsScreen::MenuRow> PhoneListsScreen::rowsFor(int type)
{
    switch (type) {
    case 1:
        return {{QStringLiteral("亲情号码"), 0, 4, QStringLiteral("family_count")},
                {QStringLiteral("白名单"), 1, 10, QStringLiteral("white_count")},
                {QStringLiteral("紧急号码"), 2, 4, QStringLiteral("exigent_count")},
                {QStringLiteral("关心号码"), 3, 1, QStringLiteral("monitor_count")},
                {QStringLiteral("免提通话"), -1, 0, QString()}};
    case 2:
        return {{QStringLiteral("SOS号码"), 5, 3, QStringLiteral("exigent_count")},
                {QStringLiteral("关心号码"), 6, 2, QStringLiteral("monitor_count")},
                {QStringLiteral("亲情号码"), 7, 5, QStringLiteral("family_count")}};
    case 3:
        return {{QStringLiteral("白名单"), 4, 15, QStringLiteral("white_count")},
                {QStringLiteral("小伙伴"), -2, 0, QString()}};
    default:
        return {};
    }
}

QString PhoneListsScreen::countText(int row) const
{
    const MenuRow menu = rowsFor(m_type).value(row);
    // Tested first, so this row's text does not depend on whether the counts were loaded.
    if (menu.listType == -2) {
        return QStringLiteral("0/0");
    }
    // Counts of 0 would read as empty lists: say that they are not known.
    if (m_countsFailed) {
        return QStringLiteral("未能加载");
    }
    // Not read yet: nothing to show.
    if (!m_settingModel) {
        return QString();
    }
    // A count missing from the answer reads as 0. With a white_count of 3, row 1 of a card shows
    // "3/10".
    int current = 0;
    if (m_settingModel && !menu.countKey.isEmpty()) {
        current = m_settingModel->context().value(menu.countKey).toInt();
    }
    return QStringLiteral("%1/%2").arg(current).arg(menu.maxNum);
}

TableView* PhoneListsScreen::tableView() const
{
    // Null until viewDidLoad has made the kit.
    return m_kit ? m_kit->tableView() : nullptr;
}

void PhoneListsScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    setTitle(QStringLiteral("亲情通话"));
    auto* body = new QWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    m_kit = new ListScreenKit(body, this, this);
    if (m_type == 1) {
        // A card's lists and switches can also be edited all at once.
        setHostRightItem(QStringLiteral("电话编辑"), [this] {
            TerminalNavigation::pushScene(this, QStringLiteral("Main"),
                                          QStringLiteral("PhoneNumberSettingViewController"),
                                          {{QStringLiteral("imei"), imei()}});
        });
    }
    for (const QString& id : {QStringLiteral("CGFamilyTelCell"), QStringLiteral("CGHandfreeCell"),
                              QStringLiteral("partnerCell")}) {
        // The identifier is captured by value because the cells are made later, when the loop's
        // list no longer exists. Every identifier must yield a MenuCell, since cellForRow casts
        // without a check.
        tableView()->registerCell(id, [id] { return new MenuCell(id); });
    }
}

int PhoneListsScreen::numberOfRows(TableView*, int)
{
    return int(rowsFor(m_type).size());
}

TableViewCell* PhoneListsScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // The row must exist in the menu; numberOfRows counts the same list, which keeps the index in
    // range.
    const MenuRow menu = rowsFor(m_type).at(indexPath.row);
    const QString id = menu.listType == -1   ? QStringLiteral("CGHandfreeCell")
                       : menu.listType == -2 ? QStringLiteral("partnerCell")
                                             : QStringLiteral("CGFamilyTelCell");
    auto* cell = static_cast<MenuCell*>(tableView->dequeueReusableCell(id));
    if (cell->switchView) {
        SlidingSwitch* sw = cell->switchView->wkSwitch();
        // Flips by the user reach wkSwitch through this delegate. Until a load has brought a
        // model, the switch shows off.
        sw->setDelegate(this);
        const bool on = m_settingModel && m_settingModel->status.toInt() != 0;
        sw->setStatus(on);
        sw->changeStatus(on);
        m_handsFree = sw;
    } else {
        cell->titleLbl->setText(menu.title);
        cell->numberBtn->setText(countText(indexPath.row));
    }
    return cell;
}

int PhoneListsScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    // The four list rows of a card are 50 high; its hands-free row and all rows of the other types
    // are 60.
    return m_type == 1 && indexPath.row < 4 ? 50 : 60;
}

void PhoneListsScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    selectRow(indexPath.row);
}

void PhoneListsScreen::selectRow(int row)
{
    // The list type travels as the segue's sender: the first row of type 2 sends 5, which opens
    // the editor for the SOS numbers. The hands-free row, with -1, matches neither branch, so
    // tapping it opens nothing.
    const MenuRow menu = rowsFor(m_type).value(row);
    if (menu.listType >= 0) {
        performSegue(QStringLiteral("gotoFCSettingVC"), menu.listType);
    } else if (menu.listType == -2) {
        performSegue(QStringLiteral("gotoPartnerVC"));
    }
}

void PhoneListsScreen::wkSwitch(SlidingSwitch* sender, bool status)
{
    // The answer may come after the table has dropped the cell, so the switch is held by a guarded
    // pointer and show does nothing once it is gone.
    QPointer<SlidingSwitch> sw(sender);
    auto show = [sw](bool on) {
        if (sw) {
            sw->setStatus(on);
            sw->changeStatus(on);
        }
    };
    // The user has already flipped the switch when this runs, so the state before is the opposite
    // of status.
    auto putBack = [show, status] { show(!status); };
    PhoneSettingStatusHandsFree model;
    model.imei = imei();
    model.hf = status ? 1 : 0;
    // Written with the lists: the card's all-lists save, which also writes hands-free, goes in
    // order with it.
    const bool sent = form()->submit(
        SettingsForm::Rights::None, {PhoneListEditorScreen::allListsSubject(imei())},
        [this, model](WriteBlock done) {
            TerminalSettingsRequests::savaFreeHandStatus(this, model, std::move(done));
        },
        // The switch shows what the service said; a late answer that the change was made
        // turns it back to the change.
        [show, status](const WriteResult& result) { show(result.isDone() ? status : !status); });
    // When the form refuses the submit, the switch goes back at once.
    if (!sent) {
        putBack();
    }
}

void PhoneListsScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    // Each destination needs the terminal's imei. The editor also takes the list type, which its
    // viewDidLoad uses for the title, the description and the kind of rows, so it has to be set
    // before that runs.
    segue.destination->setProperty("imei", imei());
    if (segue.identifier == QStringLiteral("gotoFCSettingVC")) {
        segue.destination->setProperty("typeNumber", sender);
    }
}
