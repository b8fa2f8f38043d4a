// The teacher's in-school and out-of-school lists of the location map: two count buttons over
// the map, a page of 15 pupils at a time, pulled down for the previous page and up for the
// next, and a function row under a tapped pupil.
#include "location/screen/LocationMapScreen.h"
#include "location/screen/MapLocationUserCell.h"
#include "location/screen/MapPanelView.h"
#include "location/screen/TurningPicture.h"
#include "platform/Button.h"
#include "platform/RefreshControl.h"
#include "ui/DrawnPicture.h"
#include "ui/ListScreenKit.h"

#include <QGridLayout>
#include <QPainter>

namespace
{
const QColor kListButtonColour(35, 185, 204);
constexpr int kScrollTopTurnMs = 500;

void styleCountButton(Button* button)
{
    button->setTitleColor(Qt::white);
    button->setTitleColor(QColor(255, 230, 120), Button::ControlState::Selected);
    button->setAutoFillBackground(true);
    button->setPalette(QPalette(kListButtonColour));
}

// The scroll-to-top button: a plate with corners of 7 points under a round arrow, the arrow
// being what spins while the first page reloads.
QPixmap scrollTopPlate()
{
    return DrawnPicture::make(QSize(40, 30), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kListButtonColour);
        p.drawRoundedRect(QRectF(0, 0, 40, 30), 7, 7);
    });
}

QPixmap roundArrow()
{
    return DrawnPicture::make(QSize(22, 22), [](QPainter& p) {
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Three quarters of a circle, open at the top right, with the head at its end.
        p.drawArc(QRectF(4, 4, 14, 14), 60 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(13.5, 1.5), QPointF(19.5, 4.5), QPointF(13.5, 9)}));
    });
}
} // namespace

void LocationMapScreen::setupUsersList()
{
    m_locationDataType = 1;
    if (!m_teacherListView) {
        m_teacherListView = new QWidget(this);
        m_teacherListView->setObjectName(QStringLiteral("teacherListView"));
        m_listKit = new ListScreenKit(m_teacherListView, this, this, QStringLiteral("userListTV"));
        MapLocationUserCell::registerCells(m_listKit->tableView());
        m_listKit->setLoadFirstPage([this] {
            m_pages[m_schoolType] = std::max(1, m_pages[m_schoolType] - 1);
            loadPositionDatas(false, m_schoolType, {});
        });
        m_listKit->setLoadNextPage([this] {
            ++m_pages[m_schoolType];
            loadPositionDatas(false, m_schoolType, {});
        });
        // The lists page back and forth rather than refresh.
        TableView* table = m_listKit->tableView();
        table->refreshHeader()->setTitle(QStringLiteral("下拉可加载上一页..."),
                                         RefreshControl::State::Idle);
        table->refreshHeader()->setTitle(QStringLiteral("正在加载上一页..."),
                                         RefreshControl::State::Refreshing);
        table->refreshFooter()->setTitle(QStringLiteral("上拉可加载下一页..."),
                                         RefreshControl::State::Idle);
        table->refreshFooter()->setTitle(QStringLiteral("正在加载下一页..."),
                                         RefreshControl::State::Refreshing);
        m_inSchoolBtn = new Button(this);
        m_inSchoolBtn->setObjectName(QStringLiteral("inSchoolBtn"));
        m_outSchoolBtn = new Button(this);
        m_outSchoolBtn->setObjectName(QStringLiteral("outSchoolBtn"));
        m_scrollTopBtn = new Button(this);
        m_scrollTopBtn->setObjectName(QStringLiteral("scrollTopBtn"));
        m_scrollTopBtn->setBackgroundImage(scrollTopPlate());
        m_scrollTopSpin =
            new TurningPicture(m_scrollTopBtn, roundArrow(), TurningPicture::Slot::Image);
        styleCountButton(m_inSchoolBtn);
        styleCountButton(m_outSchoolBtn);
        for (Button* b : {m_inSchoolBtn, m_outSchoolBtn, m_scrollTopBtn}) {
            connect(b, &QAbstractButton::clicked, this, [this, b] { usersListBtnAction(b); });
        }
        m_inSchoolBtn->setTitle(QStringLiteral("校内人数：0"));
        m_outSchoolBtn->setTitle(QStringLiteral("校外人数：0"));
    }
    m_inSchoolBtn->show();
    m_outSchoolBtn->show();
    m_listRows.clear();
    m_pageRows[0].clear();
    m_pageRows[1].clear();
    m_pages[0] = m_pages[1] = 1;
    m_datas.clear();
    m_listsFitted = false;
    displayUsersList(false);
    resizeEvent(nullptr);
}

void LocationMapScreen::displayUsersList(bool show)
{
    m_expandRow = -1;
    m_scrollTopBtn->setVisible(show);
    if (!show) {
        m_inSchoolBtn->setSelected(false);
        m_outSchoolBtn->setSelected(false);
    }
    m_teacherListView->setVisible(show);
    if (show) {
        m_teacherListView->raise();
        m_scrollTopBtn->raise();
    }
}

void LocationMapScreen::loadPositionDatas(bool firstLoad, int io, std::function<void()> block)
{
    MapLocationRequests::loadSchoolList(
        this, io, m_pages[io], m_locationDataType,
        [this, firstLoad, block](const Result<SchoolListPage>& result) {
            if (result.value) {
                handleListPage(*result.value, firstLoad, block);
            } else if (!firstLoad) {
                // A failed page stops the list's spinners; the rows stay as they were.
                m_listKit->endLoading(true);
                m_scrollTopSpin->stop();
            }
        });
}

void LocationMapScreen::handleListPage(const SchoolListPage& page, bool firstLoad,
                                       std::function<void()> block)
{
    if (!page.rows.isEmpty()) {
        QList<ChildrenModelPtr> placed;
        for (const ChildrenModelPtr& model : page.rows) {
            // One step towards south first, as the service's lists have always been shown.
            if (!placed.isEmpty() &&
                placed.first()->terminalModel.latitude > model->terminalModel.latitude) {
                placed.prepend(model);
            } else {
                placed.append(model);
            }
        }
        m_pageRows[page.io] = placed;
        // The map shows the pages the two lists show now, not every page ever loaded.
        m_datas = m_pageRows[0] + m_pageRows[1];
        (page.io == 0 ? m_inSchoolBtn : m_outSchoolBtn)
            ->setTitle(
                (page.io == 0 ? QStringLiteral("校内人数：%1") : QStringLiteral("校外人数：%1"))
                    .arg(page.count));
    } else if (!firstLoad) {
        m_pages[page.io] = std::max(1, m_pages[page.io] - 1);
    }
    if (firstLoad) {
        // The out-of-school page fits the map, whether or not the in-school one has come; an
        // in-school page that comes after the fit adds its markers to the map as it stands,
        // unless the fit had no pupil to show: then the map fits them.
        if (page.io == 1) {
            m_listsFitted = true;
            if (block) {
                block();
            }
        } else if (m_listsFitted) {
            showAllAnnotations();
            if (m_pageRows[1].isEmpty()) {
                scaleMapWithChildrenLocations();
            }
        }
        return;
    }
    if (page.io == m_schoolType) {
        m_listRows = m_pageRows[page.io];
    }
    m_listKit->endLoading(!page.rows.isEmpty());
    reloadList();
}

void LocationMapScreen::usersListBtnAction(Button* button)
{
    if (m_teacherListView->isHidden()) {
        displayUsersList(true);
    }
    if (button == m_scrollTopBtn) {
        scrollTopAndLoadFirstPageDatas();
        return;
    }
    schoolListButton(button == m_inSchoolBtn ? 0 : 1);
}

void LocationMapScreen::scrollTopAndLoadFirstPageDatas()
{
    m_pages[m_schoolType] = 1;
    m_scrollTopSpin->spin(kScrollTopTurnMs);
    m_listRows.clear();
    m_listKit->reloadData();
    loadPositionDatas(false, m_schoolType, {});
}

void LocationMapScreen::schoolListButton(int io)
{
    Button* self = io == 0 ? m_inSchoolBtn : m_outSchoolBtn;
    Button* other = io == 0 ? m_outSchoolBtn : m_inSchoolBtn;
    m_schoolType = io;
    if (self->isSelected()) {
        displayUsersList(false);
        return;
    }
    other->setSelected(false);
    self->setSelected(true);
    // The other list may have reached its end; this one pages on from its own page.
    if (RefreshControl* footer = m_listKit->tableView()->refreshFooter()) {
        footer->resetNoMoreData();
    }
    m_listRows = m_pageRows[io];
    reloadList();
}

void LocationMapScreen::reloadList()
{
    m_scrollTopSpin->stop();
    m_expandRow = -1;
    m_listRows.removeAll(nullptr);
    m_listKit->reloadData();
}

int LocationMapScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    return indexPath.row == m_expandRow ? MapLocationUserCell::kFunctionHeight
                                        : MapLocationUserCell::kInfoHeight;
}

TableViewCell* LocationMapScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    return MapLocationUserCell::cellFor(tableView, m_listRows, indexPath.row, m_expandRow,
                                        [this](int code, const ChildrenModelPtr& model) {
                                            setCurChildModel(model);
                                            m_listRows.removeAll(nullptr);
                                            cellFunctionBtnHelper(code);
                                        });
}

void LocationMapScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    tableViewWithIndexPath(indexPath.row);
}

void LocationMapScreen::tableViewWithIndexPath(int row)
{
    m_expandRow = MapLocationUserCell::toggleFunctionRow(m_listRows, m_expandRow, row);
    m_listKit->tableView()->reloadData();
    if (m_expandRow >= 0) {
        m_listKit->tableView()->scrollToRow({0, m_expandRow}, TableView::ScrollPosition::None,
                                            true);
    }
}

void LocationMapScreen::cellFunctionBtnHelper(int code)
{
    switch (code) {
    case 1:
        callAction();
        break;
    case 2:
        locationActionForTeacherList(true);
        break;
    case 3:
        attentionAction();
        break;
    case 4:
        footsAction();
        break;
    default:
        settingAction();
        break;
    }
    displayUsersList(false);
}
