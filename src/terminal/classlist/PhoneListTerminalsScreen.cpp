/*
 * Fetches the terminals that the signed-in parent or teacher may pick from and leads from a row to
 * its family-communication scene. viewDidLoad sets up the list kit and starts the first refresh,
 * which runs requestData. Each of its branches ends in show, the one place that writes
 * m_dataSource, and the table's callbacks only read that list. selectRow takes the chosen row from
 * it and passes the terminal's values on to the next scene.
 */
#include "terminal/classlist/PhoneListTerminalsScreen.h"

#include "platform/RefreshControl.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "ui/ListScreenKit.h"
#include "uicore/AlertPresenter.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// This string ties the registered factory to the dequeue in cellForRow, whose static_cast expects
// a PhoneListTerminalCell.
const QString kCell = QStringLiteral("CGTerminalCell");

// A terminal row: the kind's icon, the name and the IMEI.
class PhoneListTerminalCell : public TableViewCell
{
public:
    PhoneListTerminalCell() : TableViewCell(kCell)
    {
        auto* grid = new QGridLayout(contentView());
        grid->setContentsMargins(15, 6, 15, 6);
        iconIV = new QLabel(contentView());
        iconIV->setObjectName(QStringLiteral("iconIV"));
        iconIV->setFixedSize(44, 44);
        nameLbl = new QLabel(contentView());
        // The object names let the labels be found from outside the cell, which is local to this
        // file.
        nameLbl->setObjectName(QStringLiteral("nameLbl"));
        // Plain text keeps a name containing markup from being rendered as rich text.
        nameLbl->setTextFormat(Qt::PlainText);
        imeiLbl = new QLabel(contentView());
        imeiLbl->setObjectName(QStringLiteral("imeiLbl"));
        imeiLbl->setTextFormat(Qt::PlainText);
        imeiLbl->setStyleSheet(QStringLiteral("color: rgb(120,120,120); font-size: 13px;"));
        grid->addWidget(iconIV, 0, 0, 2, 1);
        grid->addWidget(nameLbl, 0, 1);
        grid->addWidget(imeiLbl, 1, 1);
        grid->setColumnStretch(1, 1);
    }

    // The caller passes the role in, and it decides only the name: real_name for a teacher,
    // terminal_name otherwise. The IMEI and the icon are the same for both.
    void setModel(const TerminalRowModel& model, bool teacher)
    {
        nameLbl->setText(teacher ? model.real_name : model.terminal_name);
        imeiLbl->setText(QStringLiteral("IMEI:%1").arg(model.imei));
        const QString icon =
            model.type.isValid() ? TerminalKind::iconName(int(model.type.toLongLong())) : QString();
        // The name is kept as a property because a pixmap does not tell which picture it came
        // from.
        iconIV->setProperty("imageName", icon);
        iconIV->setPixmap(icon.isEmpty() ? QPixmap() : TerminalPictures::named(icon));
    }

    QLabel* iconIV = nullptr;
    QLabel* nameLbl = nullptr;
    QLabel* imeiLbl = nullptr;
};
} // namespace

PhoneListTerminalsScreen::PhoneListTerminalsScreen(QWidget* parent) : BaseScreen(parent) {}

void PhoneListTerminalsScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("终端列表"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* host = new QWidget(this);
    layout->addWidget(host);
    m_kit = new ListScreenKit(host, this, this);
    m_kit->tableView()->registerCell(kCell, [] { return new PhoneListTerminalCell; });
    // The loader has to be in place before beginRefreshing asks for the first page.
    m_kit->setLoadFirstPage([this] { requestData(); });
    m_kit->beginRefreshing();
}

// The identity chooses both the request and, once the answer is in, the list taken from the model:
// the class's pupils for a teacher, allTerminalSelResult otherwise. Setting classID does not load
// anew, so it has to be set before this runs.
void PhoneListTerminalsScreen::requestData()
{
    auto done = [this](const Result<ChildTerminalsModel>& result) {
        // A failed request has no value; the default model stands in for it, so that show is
        // reached and the refresh header is released.
        const ChildTerminalsModel model = result.value.value_or(ChildTerminalsModel());
        show(TerminalRequests::currentIsTeacher() ? model.strudentInfoByClassIDResultReturn
                                                  : model.allTerminalSelResult);
    };
    if (TerminalRequests::currentIsParent()) {
        TerminalSettingsRequests::parentGetChildImeiWithBlock(this, done);
    } else if (TerminalRequests::currentIsTeacher()) {
        const auto identity = BaseUser::shareInstance().userIdentity();
        TerminalSettingsRequests::teacherGetIMEIListWithSchoolID(
            this, identity ? identity->school_id() : QVariant(), m_classID, done);
    } else {
        // Nothing is asked for this identity, so the header must not wait for an answer.
        show(std::nullopt);
    }
}

// Replaces the whole list instead of adding to it, so a repeated refresh makes no duplicate rows.
// No value and an empty list look the same on screen.
void PhoneListTerminalsScreen::show(const std::optional<QList<TerminalRowModel>>& rows)
{
    m_dataSource = rows.value_or(QList<TerminalRowModel>());
    m_kit->reloadData();
    m_kit->endLoading(false);
    // The answer is shown whole and no loader for a next page is set, so the footer has no use
    // here.
    if (RefreshControl* footer = m_kit->tableView()->refreshFooter()) {
        footer->hide();
    }
}

int PhoneListTerminalsScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* PhoneListTerminalsScreen::cellForRow(TableView* tableView,
                                                    const IndexPath& indexPath)
{
    auto* cell = static_cast<PhoneListTerminalCell*>(tableView->dequeueReusableCell(kCell));
    // The role is asked for with each cell, so a reload shows the names that fit the current
    // identity.
    cell->setModel(m_dataSource.value(indexPath.row), TerminalRequests::currentIsTeacher());
    return cell;
}

int PhoneListTerminalsScreen::heightForRow(TableView*, const IndexPath&)
{
    // Leaves 4 to spare over the icon and margins: 60 - (44 + 6 + 6).
    return 60;
}

void PhoneListTerminalsScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected first, so the row does not stay highlighted when selectRow only shows a message.
    tableView->deselectRow(indexPath, true);
    selectRow(indexPath.row);
}

// Public and callable without a tap, so it checks the row itself: with 3 terminals, 0 to 2 pass,
// while -1 and 3 do nothing.
void PhoneListTerminalsScreen::selectRow(int row)
{
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    const TerminalRowModel& terminal = m_dataSource.at(row);
    if (terminal.type.toLongLong() == TerminalKind::kShoes) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("童鞋无亲情号码"));
        return;
    }
    // The keys name the values handed to the new scene; its "type" comes from product_type_id, not
    // from the type tested above.
    TerminalNavigation::pushScene(this, QStringLiteral("Main"),
                                  QStringLiteral("CGMainFamilyCommunicateVC"),
                                  {{QStringLiteral("imei"), terminal.imei},
                                   {QStringLiteral("type"), terminal.product_type_id}});
}
