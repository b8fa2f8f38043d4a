/*
 * Lists purchase records, one table section for each, with a paid and an unpaid kind of cell.
 * viewDidLoad registers both kinds before initUserInterface reloads the table, since cellForRow
 * can only dequeue registered identifiers. A press on an unpaid cell's button ends in payButton.
 */
#include "app/about/PurchaseRecordsScreen.h"

#include "app/AppLog.h"
#include "app/about/ServicePackageCells.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

namespace
{
const QString kPaidCell = QStringLiteral("PurchaseRecords_Y");
const QString kUnpaidCell = QStringLiteral("PurchaseRecords_N");
} // namespace

PurchaseRecordsScreen::PurchaseRecordsScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("PurchaseRecordsVC"));
    setTitle(QStringLiteral("购买记录"));
}

void PurchaseRecordsScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    m_tableView->registerCell(kPaidCell, [] { return new PurchaseRecordCell(kPaidCell); });
    m_tableView->registerCell(kUnpaidCell, [this] {
        auto* cell = new PurchaseRecordCell(kUnpaidCell);
        Button* pay = cell->payButton();
        // Connected where the cell is made, not in cellForRow: a reused cell would gain another
        // connection each time and answer one press several times.
        connect(pay, &Button::clicked, this, [this, pay] { payButton(pay); });
        return cell;
    });
    initDataSource();
    initUserInterface();
}

void PurchaseRecordsScreen::initUserInterface()
{
    setRightItemTitle(QStringLiteral("联系我们"));
    m_tableView->reloadData();
}

void PurchaseRecordsScreen::payButton(QObject*)
{
    LPLOG(lcApp) << "支付";
}

int PurchaseRecordsScreen::numberOfSections(TableView*)
{
    // Records are sections and not rows, so that each gets the header gap above it.
    return kRecords;
}

int PurchaseRecordsScreen::numberOfRows(TableView*, int)
{
    return 1;
}

TableViewCell* PurchaseRecordsScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // The first section takes the paid cell, every later one the unpaid cell with its button.
    return tableView->dequeueReusableCell(indexPath.section == 0 ? kPaidCell : kUnpaidCell);
}

int PurchaseRecordsScreen::heightForRow(TableView*, const IndexPath&)
{
    return 60;
}

int PurchaseRecordsScreen::heightForHeader(TableView*, int)
{
    return Theme::kSectionGap;
}
