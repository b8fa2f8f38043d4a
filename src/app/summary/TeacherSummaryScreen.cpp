/*
 * Shows a teacher's home: a list of summary cards above a grid of picture buttons. Each appearance
 * starts a refresh through the list kit; requestData then sends five requests under one ticket,
 * their replies are stored in members, and the list reloads when the last one is in. makeRowCell
 * builds a row's cards, cellForRow places them and configureCard fills them from the stored
 * models. kCardButton translates a tap on a card into a grid button, so cards and grid both open
 * their screens through didSelectButton.
 */
#include "app/summary/TeacherSummaryScreen.h"

#include "app/AppLog.h"
#include "app/home/GradeCell.h"
#include "app/home/HomeImages.h"
#include "app/home/HomeTileCell.h"
#include "app/summary/HomeworkCell.h"
#include "app/summary/LatestAttendanceModel.h"
#include "app/summary/MapCard.h"
#include "app/summary/TeacherAttendanceCell.h"
#include "app/summary/TeacherSummaryRequests.h"
#include "common/Tools.h"
#include "platform/Application.h"
#include "platform/BarButtonItem.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "study/ExamRequests.h"
#include "ui/ListScreenKit.h"

#include <QDateTime>
#include <QGridLayout>
#include <QMouseEvent>
#include <QStyle>

namespace
{
// Rows of the card list and the cards each holds, left to right.
const QList<QList<int>> kRows = {{0, 1}, {2}, {3, 4}, {5, 6}, {7}};
// Space left of a card and above it, also added to the row height. The 20 and 30 in cellForRow are
// two and three of these gaps and must change with it.
constexpr int kGap = 10;
// A tap on a card acts as this grid button; -1 opens nothing.
constexpr int kCardButton[TeacherSummaryScreen::kCardCount] = {-1, -1, 3, 11, 2, 8, 9, 14};

struct GridScene {
    const char* storyboard;
    const char* identifier;
};

// The disc of a grid tile picture, without its caption, as a card's small icon.
QPixmap cardIcon(const QString& name)
{
    // The crop below is measured on a picture of 72 by 90: 17 in from the left, 16 down, 39
    // square. Another size here would cut beside the disc.
    const QPixmap tile = HomeImages::imageNamed(name, QSize(72, 90));
    return tile.copy(QRect(17, 16, 39, 39));
}

// The object name is the key by which cellForRow and cardWidget find a card again after
// makeRowCell has built it, so two cards must not share one.
QString cardName(int card)
{
    return QStringLiteral("card%1").arg(card);
}

} // namespace

TeacherSummaryScreen::TeacherSummaryScreen(QWidget* parent) : BaseScreen(parent)
{
    addSegue(QStringLiteral("gotoUserIDChooseVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("UserIdentityChooseViewController")});
    addSegue(QStringLiteral("gotoExamResultsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("ExamResultsViewController")});
    addSegue(QStringLiteral("gotoTeacherContactsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("TeacherContactsViewController")});
}

void TeacherSummaryScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // The kit comes first because it supplies the table that the steps below use. The grid's
    // container must exist before setupUI, which parents the buttons to it, and layoutViews runs
    // last, as it sizes those buttons and reloads the list.
    m_kit = new ListScreenKit(this, this, this, QStringLiteral("collectionView"));
    m_collectionView = m_kit->tableView();
    m_collectionView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_collectionView->setAllowsSelection(false);
    // Each row gets its own reuse identifier, since rows hold different kinds of cards: a cell
    // made for row 2 has cards 3 and 4 and could not serve row 0.
    for (int row = 0; row < kRows.size(); ++row) {
        m_collectionView->registerCell(QStringLiteral("row%1").arg(row),
                                       [this, row] { return makeRowCell(row); });
    }
    m_btnCollectionView = new QWidget(this);
    m_btnCollectionView->setObjectName(QStringLiteral("btnCollectionView"));
    setupDataSource();
    setupUI();
    layoutViews();
}

void TeacherSummaryScreen::setupDataSource()
{
    titleArr = {QStringLiteral("日常考勤"), QStringLiteral("宿舍考勤"), QString(QLatin1String("")),
                QStringLiteral("家庭作业"), QStringLiteral("学校通知"), QStringLiteral("考试成绩"),
                QStringLiteral("站内信")};
}

void TeacherSummaryScreen::setupUI()
{
    setSwipeEnabled(false);
    // The position is the button number: layoutViews takes the grid pictures from here, and
    // configureCard the card icons by way of kCardButton. The order must match the cases and the
    // scene table in didSelectButton; entry 14, for example, is the video picture, and case 14
    // opens the camera grid.
    imageArr = {QStringLiteral("main_daily_attendence_btn"),
                QStringLiteral("main_dormitory_attendence_btn"),
                QStringLiteral("main_score_btn_bg"),
                QStringLiteral("main_homeworrk_btn_bg"),
                QStringLiteral("main_location_btn_bg"),
                QStringLiteral("main_grow_locus_btn"),
                QStringLiteral("main_service_btn_bg"),
                QStringLiteral("main_sign_in_btn"),
                QStringLiteral("main_schedule_btn_bg"),
                QStringLiteral("main_leave_application_btn"),
                QStringLiteral("main_activities_btn_bg"),
                QStringLiteral("main_notice_btn_bg"),
                QStringLiteral("main_contactors_btn_bg"),
                QStringLiteral("main_letters_btn_bg"),
                QStringLiteral("main_video_btn_bg"),
                QStringLiteral("main_setting_btn_bg")};

    m_refreshButton = new Button;
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setFixedSize(33, 33);
    QPixmap refreshPicture = imageNamed(QStringLiteral(":/images/main_refresh.png"));
    if (refreshPicture.isNull()) {
        refreshPicture = style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24);
    }
    m_refreshButton->setBackgroundImage(refreshPicture);
    connect(m_refreshButton, &Button::clicked, this, [this] { startRefresh(); });
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(m_refreshButton, this));

    setRightItemTitle(QStringLiteral("切换身份"));
    navigationItem()->setTitle(QStringLiteral("Lumapost"));
    m_kit->setLoadFirstPage([this] { refresh(); });

    const QString identifier = HomeTileCell::reuseIdentifierForScreen();
    for (int item = 0; item < kButtonCount; ++item) {
        auto* cell = new HomeTileCell(identifier, m_btnCollectionView);
        cell->setObjectName(QStringLiteral("btnCell%1").arg(item));
        cell->tapped = [this, item] { didSelectButton(item); };
        m_buttons.append(cell);
    }
}

void TeacherSummaryScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    startRefresh();
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, false);
    }
}

void TeacherSummaryScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    setSwipeEnabled(false);
}

void TeacherSummaryScreen::startRefresh()
{
    m_kit->beginRefreshing();
}

void TeacherSummaryScreen::refresh()
{
    // Must equal the number of requests that requestData sends, and be set before it sends them,
    // as each current reply takes one off. With a sixth request and a 5 here, the list would stop
    // loading before the last reply.
    runingRequest = 5;
    requestData();
}

void TeacherSummaryScreen::answered()
{
    // Reached once for each reply of the current refresh, failed or not. The count goes from 5 to
    // 0, and the last reply ends the loading and redraws the cards; a current reply whose handler
    // returned without coming here would keep the refresh open.
    if (--runingRequest == 0) {
        // The cards are always there, each with its no-information text: nothing to page and
        // no no-data picture.
        m_kit->endLoading(false);
        m_collectionView->reloadData();
    }
}

// Sends the five requests without waiting between them, all for the identity held at the start.
// The two helper lambdas may capture by reference, as they are called before this function
// returns; the reply handlers inside outlive it and so take type, notice and ticket by value.
void TeacherSummaryScreen::requestData()
{
    const auto identity = m_userIdentity;
    // The replies of an earlier refresh still on their way are dropped: they must neither end
    // this refresh early nor overwrite its newer cards.
    const RequestSerial::Ticket ticket = m_refreshSerial.next();

    auto attendance = [&](int type) {
        TeacherSummaryRequests::requestLastAttendanceWithType(
            this, identity, type, [this, type, ticket](const Result<LatestAttendanceModel>& r) {
                if (!m_refreshSerial.isCurrent(ticket)) {
                    return;
                }
                const LatestAttendanceModel result = r.value.value_or(LatestAttendanceModel());
                if (!result.list.isEmpty()) {
                    (type == 2 ? dormModel : dailyModel) = result.list.first();
                    (type == 2 ? m_dormName : m_dailyName) = result.att_name;
                    // Dormitory counts are shown at once; what the other replies store waits for
                    // the next reload, at the latest the one in answered.
                    if (type == 2) {
                        m_collectionView->reloadData();
                    }
                }
                answered();
            });
    };
    auto latest = [&](int messageType, bool notice) {
        TeacherSummaryRequests::requestLatestMessageWithType(
            this, identity, messageType, [this, notice, ticket](const Result<QVariantMap>& r) {
                if (!m_refreshSerial.isCurrent(ticket)) {
                    return;
                }
                // No summary: the card shows its no-information text.
                if (notice) {
                    schoolModel = r.value
                                      ? std::optional(LatestNoticeModel::fromDictionary(*r.value))
                                      : std::nullopt;
                } else {
                    messageModel = r.value
                                       ? std::optional(LatestMessageModel::fromDictionary(*r.value))
                                       : std::nullopt;
                }
                answered();
            });
    };

    attendance(2);
    attendance(0);
    latest(2, true);
    RequestOptions withoutOverlay;
    withoutOverlay.useIndicator = false;
    ExamRequests::requestExamResultsWithUserIdentity(
        this, identity, 0, Tools::formatDateToNSString(QDateTime::currentDateTime()), 0, 10,
        [this, ticket](const Result<QList<ExamEntryModel>>& latest) {
            if (!m_refreshSerial.isCurrent(ticket)) {
                return;
            }
            exams = latest.value.value_or(QList<ExamEntryModel>());
            answered();
        },
        withoutOverlay);
    latest(1, false);
}

int TeacherSummaryScreen::numberOfRows(TableView*, int)
{
    return int(kRows.size());
}

int TeacherSummaryScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    // The gap lies above the card: row 0 is 110 + 10 = 120 high, the others 97 + 10 = 107.
    // cellForRow uses the same 110 and 97, and the two places must agree or cards are cut off or
    // spread apart.
    return (indexPath.row == 0 ? 110 : 97) + kGap;
}

// Builds one row's cards without data or position, which cellForRow adds each time the cell is
// used. Taps are connected here so that a reused cell is not connected twice and one tap does not
// open a screen twice. Cards 3, 4 and 6 fall to the last branch.
TableViewCell* TeacherSummaryScreen::makeRowCell(int row)
{
    auto* cell = new TableViewCell(QStringLiteral("row%1").arg(row));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    for (int card : kRows.at(row)) {
        SummaryCard* widget = nullptr;
        QWidget* plain = nullptr;
        if (card == 0 || card == 1) {
            widget = new TeacherAttendanceCell(cell->contentView());
        } else if (card == 2 || card == 7) {
            widget = new MapCard(cell->contentView());
        } else if (card == 5) {
            // The exam cell draws no card of its own: it sits on a plain summary card that
            // gives it the white frame and the title row the other cards have.
            auto* frame = new SummaryCard(cell->contentView());
            frame->setObjectName(cardName(card) + QStringLiteral("Frame"));
            auto* grade = new GradeCell(frame);
            grade->badgeBtn()->hide(); // nothing here counts unread exams
            grade->setCursor(Qt::PointingHandCursor);
            grade->installEventFilter(this);
            plain = grade;
        } else {
            widget = new HomeworkCell(cell->contentView());
        }
        QWidget* view = widget ? static_cast<QWidget*>(widget) : plain;
        view->setObjectName(cardName(card));
        if (widget) {
            connect(widget, &SummaryCard::tapped, this, [this, card] { didSelectCard(card); });
        }
    }
    return cell;
}

TableViewCell* TeacherSummaryScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell =
        tableView->dequeueReusableCell(QStringLiteral("row%1").arg(indexPath.row));
    // At a width of 375 a paired card is (375 - 30) / 2 = 172 wide, with the second at x = 10 +
    // 172 + 10 = 192; a card alone in its row gets 355.
    const int w = width();
    int x = kGap;
    for (int card : kRows.value(indexPath.row)) {
        QWidget* view = cell->contentView()->findChild<QWidget*>(cardName(card));
        const bool wide = card == 2 || card == 7;
        const int cardWidth = wide ? w - 20 : (w - 30) / 2;
        const QRect frame(x, kGap, cardWidth, card <= 1 ? 110 : 97);
        // The exam card sits inside a frame, so the frame takes the place in the row and the card
        // fills it from 0, 0. findChild searches deeper levels too, which is how the card was
        // found.
        if (view->parentWidget() != cell->contentView()) {
            view->parentWidget()->setGeometry(frame);
            view->setGeometry(QRect(QPoint(0, 0), frame.size()));
        } else {
            view->setGeometry(frame);
        }
        x += cardWidth + kGap;
        configureCard(view, card);
    }
    return cell;
}

QWidget* TeacherSummaryScreen::cardWidget(int card) const
{
    for (TableViewCell* cell : m_collectionView->visibleCells()) {
        if (QWidget* view = cell->contentView()->findChild<QWidget*>(cardName(card))) {
            return view;
        }
    }
    return nullptr;
}

// Fills a card from the stored models, going by the widget's class. Map cards get a title and an
// icon and nothing more. The exam card is no SummaryCard, so it skips the first block, and its
// title and icon go to the frame around it.
void TeacherSummaryScreen::configureCard(QWidget* view, int card)
{
    if (auto* summary = qobject_cast<SummaryCard*>(view)) {
        summary->titleLbl()->setText(titleArr.value(card));
        // Cards 0 and 1 have no button and take picture 0 for the moment; the attendance branch
        // below replaces it with the picture of the card's own number.
        summary->iconImg()->setPixmap(
            cardIcon(imageArr.value(kCardButton[card] >= 0 ? kCardButton[card] : 0)));
    }
    if (auto* attendanceCell = qobject_cast<TeacherAttendanceCell*>(view)) {
        // Cards 0 and 1 show today's day-school and dormitory counts.
        const auto& model = card == 0 ? dailyModel : dormModel;
        LatestAttendanceModel result;
        result.att_name = card == 0 ? m_dailyName : m_dormName;
        if (model) {
            result.list.append(*model);
        }
        attendanceCell->setModel(result);
        attendanceCell->iconImg()->setPixmap(cardIcon(imageArr.value(card)));
    } else if (auto* homework = qobject_cast<HomeworkCell*>(view)) {
        if (card == 4) {
            homework->setMainMessageModel(messageModel);
            QPixmap icon = imageNamed(QStringLiteral(":/images/main_message.png"));
            homework->iconImg()->setPixmap(
                icon.isNull() ? cardIcon(QStringLiteral("main_letters_btn_bg")) : icon);
        }
        setCellFont(homework);
    } else if (auto* grade = qobject_cast<GradeCell*>(view)) {
        if (auto* frame = qobject_cast<SummaryCard*>(grade->parentWidget())) {
            frame->titleLbl()->setText(titleArr.value(card));
            frame->iconImg()->setPixmap(cardIcon(imageArr.value(kCardButton[card])));
        }
        grade->setExams(exams);
        setCellFont(grade);
    }
}

// Matches the key window's width exactly: 375 gives type 1, 414 gives type 2. Other widths, and no
// key window, give 0 and leave the cell as it was.
void TeacherSummaryScreen::setCellFont(QWidget* cell)
{
    const QWidget* window = Application::sharedApplication().keyWindow();
    const int width = window ? window->width() : 0;
    const int phoneType = width == 375 ? 1 : width == 414 ? 2 : 0;
    if (phoneType == 0) {
        return;
    }
    if (auto* card = qobject_cast<SummaryCard*>(cell)) {
        card->setPhoneType(phoneType);
    } else if (auto* grade = qobject_cast<GradeCell*>(cell)) {
        grade->setPhoneType(phoneType);
    }
}

bool TeacherSummaryScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The exam card is the home screen's own widget; its taps are caught here.
    if (event->type() == QEvent::MouseButtonPress) {
        // Taking the press here keeps it from the card and its frame; the tap counts on release,
        // and only inside the card, so dragging off cancels it.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (widget && widget->rect().contains(mouse->position().toPoint())) {
            didSelectCard(5);
        }
        return true;
    }
    return BaseScreen::eventFilter(watched, event);
}

void TeacherSummaryScreen::didSelectCard(int card)
{
    // The range is checked before kCardButton is indexed. Cards 0 and 1 hold -1 and stop here;
    // card 7 goes on as button 14, which opens the camera grid.
    if (card < 0 || card >= kCardCount || kCardButton[card] < 0) {
        return;
    }
    didSelectButton(kCardButton[card]);
}

void TeacherSummaryScreen::didSelectButton(int item)
{
    // The attendance tiles open the results screens, as the teacher's own home does: their
    // query forms need the date, buckets, classes and answer that only a results screen hands
    // them, and pushed alone they offer nothing to choose and no results.
    static const GridScene scenes[kButtonCount] = {
        {"AttendanceSB", "DailyAttenceResultViewController"},
        {"DormitorySB", "DormiAttenceResultViewController"},
        {nullptr, nullptr},
        {nullptr, nullptr},
        {"Map", "MapLocationViewController"},
        {"GrowthProcess", "GrowthProcessMainViewController"},
        {"ServicePackage", "ServicePackageVC"},
        {nullptr, nullptr},
        {nullptr, nullptr},
        {"TeacherAskForLeaveSB", "TeacherAskForLeaveListController"},
        {"ActivityCenterSB", "ActivityCenterViewController"},
        {"Notification", "NotificationViewController"},
        {nullptr, nullptr},
        {"InternalMessage", "InternalMessageListViewController"},
        {nullptr, nullptr},
        {"Setting", "SettingViewController"},
    };
    if (item < 0 || item >= kButtonCount) {
        return;
    }
    const auto session = BaseUser::shareInstance().userIdentity();
    // -1 stands for no session or no user type. In case 3 it counts as not 0 and so leads to
    // HomeworkViewController; case 4 passes it on as it is.
    const int userType =
        session && session->user_type().isValid() ? session->user_type().toInt() : -1;
    switch (item) {
    case 2:
        performSegue(QStringLiteral("gotoExamResultsVC"));
        return;
    case 3:
        pushScene(QStringLiteral("Homework"), userType != 0
                                                  ? QStringLiteral("HomeworkViewController")
                                                  : QStringLiteral("Homework_Teacher_MainVC"));
        return;
    case 4:
        pushScene(QStringLiteral("Map"), QStringLiteral("MapLocationViewController"),
                  "identityType", userType);
        return;
    case 7:
        return;
    case 14:
        // The video tile did nothing in the layout; it opens the camera grid.
        pushScene(QStringLiteral("VideoMonitoring"), QStringLiteral("CGVideoListViewController"));
        return;
    case 8: {
        pushScene(QStringLiteral("Homework"), QStringLiteral("Homework_Teacher_MainVC"));
        // The push has to come first, as the property goes to the screen now on top. The class
        // name is tested because the top may be another screen, or there may be none.
        NavigationController* nav = navigationController();
        ViewController* top = nav ? nav->topViewController() : nullptr;
        if (top &&
            QLatin1String(top->metaObject()->className()) == QLatin1String("ClassHubScreen")) {
            top->setProperty("type", 1);
        }
        return;
    }
    case 12:
        performSegue(QStringLiteral("gotoTeacherContactsVC"));
        return;
    // Reads the scene table, so a button whose entry is null needs a case above: 2, 3, 7, 8, 12
    // and 14 have one.
    default:
        pushScene(QString::fromLatin1(scenes[item].storyboard),
                  QString::fromLatin1(scenes[item].identifier));
        return;
    }
}

void TeacherSummaryScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        performSegue(QStringLiteral("gotoUserIDChooseVC"));
    }
    // The screen has no back button: the refresh button holds the left place.
}

void TeacherSummaryScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    if (segue.identifier == QLatin1String("gotoUserIDChooseVC") && segue.destination) {
        segue.destination->setProperty("jumpType", 1);
    }
}

void TeacherSummaryScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutViews();
}

void TeacherSummaryScreen::layoutViews()
{
    if (!m_collectionView) {
        return;
    }
    const int w = width();
    const int h = height();
    const int buttonWidth = w / 4;
    // For a height of 667 and sixteen buttons, (667 - 184) / 5 = 96 per button; four rows make a
    // grid of 384, and the list keeps 283. Below a height of 189 the division gives 0 or less, and
    // max holds the button height at 1.
    const int buttonHeight = std::max(1, (h - 120 - 64) / 5);
    const int gridHeight = buttonHeight * (kButtonCount / 4);
    // The kit's table fills the screen but for the button grid under it.
    m_kit->layout()->setContentsMargins(0, 0, 0, std::min(gridHeight, h));
    m_collectionView->setGeometry(0, 0, w, std::max(0, h - gridHeight));
    m_btnCollectionView->setGeometry(0, h - gridHeight, w, gridHeight);
    for (int item = 0; item < m_buttons.size(); ++item) {
        HomeTileCell* cell = m_buttons[item];
        cell->setGeometry((item % 4) * buttonWidth, (item / 4) * buttonHeight, buttonWidth,
                          buttonHeight);
        // Taps belong to the cell's tapped handler, so the inner button is switched off and its
        // picture is set for the Disabled state, the one it is then in.
        cell->btn()->setEnabled(false);
        cell->btn()->setBackgroundImage(
            HomeImages::imageNamed(imageArr.value(item), QSize(buttonWidth, buttonHeight)),
            Button::ControlState::Disabled);
        cell->setLines();
    }
    m_collectionView->reloadData();
}
