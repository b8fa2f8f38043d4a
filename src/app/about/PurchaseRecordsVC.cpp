/*
 * Lists purchase records as a table with one single-row section per record, so every record gets
 * its own header gap. viewDidLoad creates the table, registers one cell factory per identifier and
 * then reloads; from there the table calls back for counts, heights and cells. The section index
 * alone decides whether a row is the paid or the unpaid kind.
 */
#include "app/about/PurchaseRecordsVC.h"

#include "app/AppLog.h"
#include "app/about/ServicePackageCells.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

namespace
{
const QString kPaidCell = QStringLiteral("PurchaseRecords_Y");
const QString kUnpaidCell = QStringLiteral("PurchaseRecords_N");
} // namespace

PurchaseRecordsVC::PurchaseRecordsVC(QWidget* parent) : GGViewController(parent)
{
    setObjectName(QStringLiteral("PurchaseRecordsVC"));
    setTitle(QStringLiteral("购买记录"));
}

void PurchaseRecordsVC::viewDidLoad()
{
    GGViewController::viewDidLoad();
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    // Both factories have to be in place before initUserInterface reloads, because cellForRow
    // dequeues by these two identifiers.
    m_tableView->registerCell(kPaidCell, [] { return new PurchaseRecordCell(kPaidCell); });
    m_tableView->registerCell(kUnpaidCell, [this] {
        auto* cell = new PurchaseRecordCell(kUnpaidCell);
        Button* pay = cell->payButton();
        // Connected where the cell is built, not in cellForRow, so showing a cell again does not
        // add a second connection.
        connect(pay, &Button::clicked, this, [this, pay] { payButton(pay); });
        return cell;
    });
    initDataSource();
    initUserInterface();
}

void PurchaseRecordsVC::initUserInterface()
{
    setRightItemTitle(QStringLiteral("联系我们"));
    m_tableView->reloadData();
}

void PurchaseRecordsVC::payButton(QObject*)
{
    LPLOG(lcApp) << "支付";
}

int PurchaseRecordsVC::numberOfSections(TableView*)
{
    return kRecords;
}

int PurchaseRecordsVC::numberOfRows(TableView*, int)
{
    return 1;
}

TableViewCell* PurchaseRecordsVC::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    return tableView->dequeueReusableCell(indexPath.section == 0 ? kPaidCell : kUnpaidCell);
}

int PurchaseRecordsVC::heightForRow(TableView*, const IndexPath&)
{
    return 60;
}

int PurchaseRecordsVC::heightForHeader(TableView*, int)
{
    return Theme::kSectionGap;
}
