#include "app/about/PurchaseRecordsVC.h"

#include "app/AppLog.h"
#include "app/about/ServicePackageCells.h"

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
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->registerCell(kPaidCell, [] { return new PurchaseRecordCell(kPaidCell); });
    m_tableView->registerCell(kUnpaidCell, [this] {
        auto* cell = new PurchaseRecordCell(kUnpaidCell);
        Button* pay = cell->payButton();
        connect(pay, &Button::clicked, this, [this, pay] { payButton(pay); });
        return cell;
    });
    initDataSource();
    initUserInterface();
}

void PurchaseRecordsVC::initUserInterface()
{
    setRightItemTitle(QStringLiteral("联系我们"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(rect());
    m_tableView->reloadData();
}

void PurchaseRecordsVC::resizeEvent(QResizeEvent* event)
{
    GGViewController::resizeEvent(event);
    if (m_tableView) {
        m_tableView->setGeometry(rect());
    }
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
    return 15;
}
