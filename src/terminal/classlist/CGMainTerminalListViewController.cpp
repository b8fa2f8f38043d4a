/*
 * Lists terminals for a parent or a teacher and opens the family-communication scene for the one
 * tapped. The list kit calls requestData, which picks the request by the current identity; the
 * answer, or its absence, ends in show, which replaces m_dataSource and ends the loading. The
 * table then reads its rows from m_dataSource through the data source methods. A tap goes through
 * didSelectRow to selectRow, which turns shoes away with a message.
 */
#include "terminal/classlist/CGMainTerminalListViewController.h"

#include "platform/RefreshControl.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/ConfigConnector.h"
#include "terminal/net/TerminalConnector.h"
#include "ui/ListScreenKit.h"
#include "uicore/XZAlertView.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// Registration, the cell's constructor and cellForRow share this identifier; the cast in
// cellForRow relies on it standing for CGTerminalCell alone.
const QString kCell = QStringLiteral("CGTerminalCell");

// A terminal row: the kind's icon, the name and the IMEI.
class CGTerminalCell : public TableViewCell
{
public:
    CGTerminalCell() : TableViewCell(kCell)
    {
        auto* grid = new QGridLayout(contentView());
        grid->setContentsMargins(15, 6, 15, 6);
        iconIV = new QLabel(contentView());
        iconIV->setObjectName(QStringLiteral("iconIV"));
        iconIV->setFixedSize(44, 44);
        nameLbl = new QLabel(contentView());
        nameLbl->setObjectName(QStringLiteral("nameLbl"));
        nameLbl->setTextFormat(Qt::PlainText);
        imeiLbl = new QLabel(contentView());
        imeiLbl->setObjectName(QStringLiteral("imeiLbl"));
        imeiLbl->setTextFormat(Qt::PlainText);
        imeiLbl->setStyleSheet(QStringLiteral("color: rgb(120,120,120); font-size: 13px;"));
        // The icon spans both text rows, and the stretch on column 1 gives the texts the remaining
        // width.
        grid->addWidget(iconIV, 0, 0, 2, 1);
        grid->addWidget(nameLbl, 0, 1);
        grid->addWidget(imeiLbl, 1, 1);
        grid->setColumnStretch(1, 1);
    }

    // Sets each label on every call, because a reused cell still holds the previous terminal's
    // content. A teacher sees real_name, others terminal_name.
    void setModel(const CGIMEIModel& model, bool teacher)
    {
        nameLbl->setText(teacher ? model.real_name : model.terminal_name);
        imeiLbl->setText(QStringLiteral("IMEI:%1").arg(model.imei));
        // Without a type the icon name stays empty, and the empty pixmap below clears the icon of
        // an earlier row.
        const QString icon =
            model.type.isValid() ? TerminalKind::iconName(int(model.type.toLongLong())) : QString();
        iconIV->setProperty("imageName", icon);
        iconIV->setPixmap(icon.isEmpty() ? QPixmap() : TerminalPictures::named(icon));
    }

    QLabel* iconIV = nullptr;
    QLabel* nameLbl = nullptr;
    QLabel* imeiLbl = nullptr;
};
} // namespace

CGMainTerminalListViewController::CGMainTerminalListViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void CGMainTerminalListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("终端列表"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* host = new QWidget(this);
    layout->addWidget(host);
    m_kit = new ListScreenKit(host, this, this);
    // The cell and the loader are registered before beginRefreshing, since the first load needs
    // both.
    m_kit->tableView()->registerCell(kCell, [] { return new CGTerminalCell; });
    m_kit->setLoadFirstPage([this] { requestData(); });
    m_kit->beginRefreshing();
}

// A parent's request carries no class or school; a teacher's carries m_classID, which therefore
// has to be set before the first load.
void CGMainTerminalListViewController::requestData()
{
    auto done = [this](const Result<CGParentGetIMEIResult>& result) {
        // A result without a value becomes a default model, so show still runs and the loading
        // ends after a failure too.
        const CGParentGetIMEIResult model = result.value.value_or(CGParentGetIMEIResult());
        show(TerminalConnector::currentIsTeacher() ? model.strudentInfoByClassIDResultReturn
                                                   : model.allTerminalSelResult);
    };
    if (TerminalConnector::currentIsParent()) {
        ConfigConnector::parentGetChildImeiWithBlock(this, done);
    } else if (TerminalConnector::currentIsTeacher()) {
        // Without a user identity the school id goes out as an invalid QVariant.
        const auto identity = BaseUser::shareInstance().userIdentity();
        ConfigConnector::teacherGetIMEIListWithSchoolID(
            this, identity ? identity->school_id() : QVariant(), m_classID, done);
    } else {
        // Nothing is asked for this identity, so the header must not wait for an answer.
        show(std::nullopt);
    }
}

// Missing rows count as an empty list, so an earlier list does not stay on screen. The new rows
// are stored before reloadData, because the table reads them from m_dataSource.
void CGMainTerminalListViewController::show(const std::optional<QList<CGIMEIModel>>& rows)
{
    m_dataSource = rows.value_or(QList<CGIMEIModel>());
    m_kit->reloadData();
    m_kit->endLoading(false);
    // Only a first page is ever loaded here, so the footer for further pages is hidden; the table
    // may have none.
    if (RefreshControl* footer = m_kit->tableView()->refreshFooter()) {
        footer->hide();
    }
}

int CGMainTerminalListViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* CGMainTerminalListViewController::cellForRow(TableView* tableView,
                                                            const IndexPath& indexPath)
{
    auto* cell = static_cast<CGTerminalCell*>(tableView->dequeueReusableCell(kCell));
    // value() yields a default model for a row outside the list, where at() would assert.
    cell->setModel(m_dataSource.value(indexPath.row), TerminalConnector::currentIsTeacher());
    return cell;
}

int CGMainTerminalListViewController::heightForRow(TableView*, const IndexPath&)
{
    // Holds the 44 high icon and the grid's margins: 44 + 6 + 6 = 56.
    return 60;
}

void CGMainTerminalListViewController::didSelectRow(TableView* tableView,
                                                    const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    selectRow(indexPath.row);
}

void CGMainTerminalListViewController::selectRow(int row)
{
    // The row is checked against the current list, as at() below needs a valid index.
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    const CGIMEIModel& terminal = m_dataSource.at(row);
    if (terminal.type.toLongLong() == TerminalKind::kShoes) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("童鞋无亲情号码"));
        return;
    }
    // The shoes check above reads the terminal's type, but the scene's "type" is filled from
    // product_type_id; the two are separate fields.
    TerminalNavigation::pushScene(this, QStringLiteral("Main"),
                                  QStringLiteral("CGMainFamilyCommunicateVC"),
                                  {{QStringLiteral("imei"), terminal.imei},
                                   {QStringLiteral("type"), terminal.product_type_id}});
}
