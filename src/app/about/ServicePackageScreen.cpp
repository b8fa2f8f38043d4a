/*
 * Presents service packages as a two-section table: one row for the current service, then
 * kOtherPackages identical rows. viewDidLoad registers the segue and both cell factories before
 * initUserInterface reloads, since the table callbacks depend on them. A tap on the right bar
 * button travels through navBarButtonItemAction and toPurchaseRecords to that segue.
 */
#include "app/about/ServicePackageScreen.h"

#include "app/about/ServicePackageCells.h"
#include "platform/Application.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

#include <QLabel>

namespace
{
const QString kCurrentCell = QStringLiteral("ServicePackageCell-2");
const QString kPackageCell = QStringLiteral("ServicePackageCell-1");
} // namespace

ServicePackageScreen::ServicePackageScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("ServicePackageVC"));
    setTitle(QStringLiteral("服务套餐"));
}

void ServicePackageScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    // toPurchaseRecords performs the segue by this same name, so the two strings must change
    // together.
    addSegue(QStringLiteral("goPurchaseRecordsVC"),
             Segue{QStringLiteral("ServicePackage"), QStringLiteral("PurchaseRecordsVC"),
                   SegueKind::Push});
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    m_tableView->registerCell(kCurrentCell, [] { return new ServicePackageCell(kCurrentCell); });
    m_tableView->registerCell(kPackageCell, [] { return new ServicePackageCell(kPackageCell); });
    initDataSource();
    initUserInterface();
}

void ServicePackageScreen::initUserInterface()
{
    setRightItemTitle(QStringLiteral("购买记录"));
    m_tableView->reloadData();
}

void ServicePackageScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    // The null test comes first because a null sender would otherwise match a rightBtnItem() that
    // is null as well.
    if (sender && sender == rightBtnItem()) {
        toPurchaseRecords();
    }
}

void ServicePackageScreen::toPurchaseRecords()
{
    performSegue(QStringLiteral("goPurchaseRecordsVC"));
}

int ServicePackageScreen::numberOfSections(TableView*)
{
    return 2;
}

int ServicePackageScreen::numberOfRows(TableView*, int section)
{
    // The count has to agree with cellForRow, which also treats section 0 as the current service
    // and everything else as packages.
    return section == 0 ? 1 : kOtherPackages;
}

TableViewCell* ServicePackageScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    return tableView->dequeueReusableCell(indexPath.section == 0 ? kCurrentCell : kPackageCell);
}

int ServicePackageScreen::heightForRow(TableView*, const IndexPath&)
{
    return 64;
}

int ServicePackageScreen::heightForHeader(TableView*, int)
{
    return kHeaderHeight;
}

QWidget* ServicePackageScreen::viewForHeader(TableView*, int section)
{
    // The key window supplies the width; when there is none, the screen's own width stands in.
    const QWidget* window = Application::sharedApplication().keyWindow();
    const int screenWidth = window ? window->width() : width();
    // Created without a parent and handed to the caller; the label is its child and is deleted
    // with it.
    auto* header = new QWidget;
    header->resize(screenWidth, kHeaderHeight);
    auto* label = new QLabel(header);
    label->setObjectName(QStringLiteral("sectionTitleLbl"));
    // A width of 320 gives a label from x 15 to 305, the same left inset as the rows' texts.
    label->setGeometry(15, 0, screenWidth - 30, kHeaderHeight);
    QFont font = label->font();
    font.setPixelSize(Theme::kFontTitle);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::darkGray);
    label->setPalette(pal);
    label->setText(section == 0 ? QStringLiteral("当前服务") : QStringLiteral("其他套餐"));
    return header;
}
