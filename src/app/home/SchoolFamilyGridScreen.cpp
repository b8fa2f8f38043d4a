#include "app/home/SchoolFamilyGridScreen.h"

#include "app/AppLog.h"
#include "app/home/FunctionCell.h"
#include "app/home/FunctionGridView.h"
#include "app/home/HomeImages.h"
#include "platform/NavigationController.h"
#include "platform/RefreshControl.h"
#include "platform/Storyboard.h"
#include "session/BaseUser.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int kColumnGap = 15;
constexpr int kRowGap = 10;
} // namespace

SchoolFamilyGridScreen::SchoolFamilyGridScreen(QWidget* parent) : BaseScreen(parent) {}

int SchoolFamilyGridScreen::badgeNumberForItem(int item) const
{
    switch (item) {
    case 0:
        return daily;
    case 1:
        return dorm;
    case 2:
        return homework;
    case 3:
        return notification;
    case 4:
        return grade;
    case 6:
        return checkLeave + applyForLeave;
    case 7:
        return activity;
    default:
        return 0; // the timetable has no unread count
    }
}

void SchoolFamilyGridScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // The grid always shows the session's identity, whatever the opening segue passed.
    m_userIdentity = BaseUser::shareInstance().userIdentity();
    m_imageArr = {QStringLiteral("main_schoolFamily_daily"),
                  QStringLiteral("main_schoolFamily_dormitry"),
                  QStringLiteral("main_schoolFamily_homework"),
                  QStringLiteral("main_schoolFamily_inform"),
                  QStringLiteral("main_schoolFamily_scores"),
                  QStringLiteral("main_schoolFamily_shcedule"),
                  QStringLiteral("main_schoolFamily_leavenote"),
                  QStringLiteral("main_schoolFamily_activity")};
    setTitle(QStringLiteral("家校沟通"));

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("headerView"));
    m_header->setAutoFillBackground(true);
    QPalette pal = m_header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_header->setPalette(pal);
    buildHeader(m_header);

    // The scene's control that leads to the identity chooser.
    m_chooseButton = new QPushButton(QStringLiteral("切换身份"), m_header);
    m_chooseButton->setObjectName(QStringLiteral("userIDChooseBtn"));
    m_chooseButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background-color: rgb(25,172,195); border-radius: 4px;"
        " padding: 4px 8px; }"));
    connect(m_chooseButton, &QPushButton::clicked, this,
            [this] { performSegue(QStringLiteral("gotoUserIDChooseVC")); });

    m_collectionView = new FunctionGridView(this);
    m_collectionView->setItemCount(kItemCount);
    m_collectionView->configureItem = [this](FunctionCell* cell, int item) {
        configureItem(cell, item);
    };
    m_collectionView->didSelectItem = [this](int item) { didSelectItem(item); };
    m_collectionView->setRefreshHeader(RefreshControl::header([this] { refresh(); }));

    addSegue(QStringLiteral("gotoUserIDChooseVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("UserIdentityChooseViewController")});
    layoutViews();
}

void SchoolFamilyGridScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    writeHeader();
    // Starting the header runs the refresh, so the counts reload on every appearance.
    m_collectionView->refreshHeader()->beginRefreshing();
}

void SchoolFamilyGridScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    if (segue.identifier == QLatin1String("gotoUserIDChooseVC") && segue.destination) {
        segue.destination->setProperty("jumpType", 1);
    }
}

void SchoolFamilyGridScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutViews();
}

void SchoolFamilyGridScreen::layoutViews()
{
    if (!m_header || !m_collectionView) {
        return;
    }
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    m_chooseButton->adjustSize();
    m_chooseButton->move(width() - m_chooseButton->width() - 12, 12);
    m_collectionView->setGeometry(0, kHeaderHeight, width(), height() - kHeaderHeight);
    // Four rows with a gap above each and one below the last, under the header.
    const QSize item((width() - 3 * kColumnGap) / 2,
                     std::max(40, (height() - kHeaderHeight - 5 * kRowGap) / 4));
    m_collectionView->setItemLayout(item, kRowGap, kColumnGap);
    m_collectionView->reloadData();
}

void SchoolFamilyGridScreen::configureItem(FunctionCell* cell, int item)
{
    const QSize size = m_collectionView->itemSize() - QSize(8, 8);
    cell->imageView()->setPixmap(HomeImages::imageNamed(m_imageArr.value(item), size));
    cell->setBadgeNumber(badgeNumberForItem(item));
}

QGridLayout* SchoolFamilyGridScreen::headerGrid(QWidget* header)
{
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(15, 10, 110, 10);
    return grid;
}

QLabel* SchoolFamilyGridScreen::headerLabel(QWidget* header, const QString& objectName)
{
    auto* label = new QLabel(header);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(70,70,70);"));
    return label;
}

void SchoolFamilyGridScreen::reloadGrid()
{
    m_collectionView->reloadData();
}

bool SchoolFamilyGridScreen::isCurrentCount(RequestSerial::Ticket ticket) const
{
    return m_countSerial.isCurrent(ticket) &&
           BaseUser::shareInstance().userIdentity() == m_userIdentity;
}

std::optional<UnreadCountDictionary>
SchoolFamilyGridScreen::takeCounts(const Result<UnreadCountDictionary>& result)
{
    if (!result.value) {
        UnreadCountRequests::tellFailure(result.error);
        return std::nullopt;
    }
    const UnreadCountDictionary& counts = *result.value;
    notification = counts.value(2);
    homework = counts.value(3);
    grade = counts.value(4);
    applyForLeave = counts.value(12);
    checkLeave = counts.value(13);
    activity = counts.value(8);
    return counts;
}

void SchoolFamilyGridScreen::showCounts()
{
    m_collectionView->refreshHeader()->endRefreshing();
    reloadGrid();
}
