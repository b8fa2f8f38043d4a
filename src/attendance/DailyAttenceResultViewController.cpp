#include "attendance/DailyAttenceResultViewController.h"

#include "attendance/AttendanceLog.h"
#include "attendance/AttendanceLook.h"
#include "common/TimeStr.h"
#include "common/Tools.h"
#include "platform/ActionSheet.h"
#include "platform/NavigationController.h"
#include "platform/PhoneDialer.h"
#include "session/JDTools.h"
#include "ui/MapLocationEntry.h"
#include "ui/Theme.h"
#include "uicore/XZAlertView.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace
{

// Per page: the state's name, the count key of a class row and the result code.
struct PageInfo {
    const char* title;
    const char* countKey;
    int resultCode;
};
const PageInfo kPages[5] = {{"迟到", "be_late", 1},
                            {"早退", "leave_early", 2},
                            {"请假", "ask_for_leave", 3},
                            {"缺卡", "missing_card", 4},
                            {"正常", "normal", 0}};

const char* const kStatePageNames[5] = {"belaterView", "earlyView", "askForLeaveView",
                                        "misscardView", "normalView"};
const char* const kOneViewNames[5] = {"oneBelaterView", "oneEarlyView", "oneAskForLeaveView",
                                      "oneMisscardView", "oneNormalView"};
const char* const kButtonNames[5] = {"belaterButton", "earlyButton", "askForLeaveButton",
                                     "missCardButton", "normalButton"};
const char* const kNumberNames[5] = {"belaterNumberLabel", "earlyNumberLabel",
                                     "askForLeaveNumberLabel", "misscardNumberLabel",
                                     "normalNumberLabel"};

int sumOfPage(const TeacherSearchGroupModel& group, int page)
{
    return TeacherSeacherResultTableHeadView::sumOf(group, page);
}

} // namespace

DailyAttenceResultViewController::DailyAttenceResultViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DailyAttenceResultViewController"));
    setTitle(QStringLiteral("日常考勤"));
    addSegue(QStringLiteral("goFilterVC"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("DailyAttendanceViewController")});
    addSegue(QStringLiteral("goDetailListing"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("DetailListingViewController")});
    addSegue(
        QStringLiteral("goSigleTimeStuSta"),
        {QStringLiteral("AttendanceSB"), QStringLiteral("SigleTimeIvGradeListingViewController")});
    addSegue(QStringLiteral("goStudentNameSearchVC"),
             {QStringLiteral("AttendanceSB"),
              QStringLiteral("TeacherSeacherStudentNameViewController")});
}

TeacherPermissionAllInfo::TimeList DailyAttenceResultViewController::defaultSelection(
    const TeacherPermissionAllInfo::TimeList& buckets, int hhmm)
{
    if (buckets.size() < 2) {
        return buckets;
    }
    for (qsizetype i = 1; i < buckets.size(); ++i) {
        if (buckets.at(i)->time_end().toInt() > hhmm) {
            return i == 1 ? buckets : TeacherPermissionAllInfo::TimeList{buckets.at(i - 1)};
        }
    }
    // Every bucket of the day has ended: the whole day.
    return buckets;
}

int DailyAttenceResultViewController::changeTureState(int page)
{
    return page >= 0 && page < 5 ? kPages[page].resultCode : 0;
}

void DailyAttenceResultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    buildViews();
    JDNetWorkRequest::requestRemoveNotiTipsNumber(6, {}, {});
    initializeDataSource();
    simpleInit();
}

void DailyAttenceResultViewController::buildViews()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* head = new QWidget(this);
    head->setAutoFillBackground(true);
    QPalette white = head->palette();
    white.setColor(QPalette::Window, Qt::white);
    head->setPalette(white);
    auto* headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(15, 10, 15, 6);
    headLayout->setSpacing(6);
    m_inputLabel = new QLabel(QStringLiteral("输入学生姓名搜索"), head);
    m_inputLabel->setObjectName(QStringLiteral("inputLabel"));
    m_inputLabel->setFixedHeight(32);
    m_inputLabel->setAlignment(Qt::AlignCenter);
    m_inputLabel->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:16px;")
                                    .arg(Theme::kBackground.name(), Theme::kTextTertiary.name()));
    m_inputLabel->installEventFilter(this);
    m_DetailLabel = new QLabel(head);
    m_DetailLabel->setObjectName(QStringLiteral("DetailLabel"));
    QFont bold = m_DetailLabel->font();
    bold.setPixelSize(Theme::kFontBody);
    bold.setBold(true);
    m_DetailLabel->setFont(bold);
    m_showGradeLabel = new QLabel(head);
    m_showGradeLabel->setObjectName(QStringLiteral("showGradeLabel"));
    m_showGradeLabel->setWordWrap(true);
    QPalette gray = m_showGradeLabel->palette();
    gray.setColor(QPalette::WindowText, Theme::kTextSecondary);
    m_showGradeLabel->setPalette(gray);
    headLayout->addWidget(m_inputLabel);
    headLayout->addWidget(m_DetailLabel);
    headLayout->addWidget(m_showGradeLabel);
    root->addWidget(head);

    auto* states = new QWidget(this);
    states->setAutoFillBackground(true);
    states->setPalette(white);
    auto* grid = new QGridLayout(states);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    for (int k = 0; k < 5; ++k) {
        m_numberLabels[k] = new QLabel(QStringLiteral("0"), states);
        m_numberLabels[k]->setObjectName(QString::fromLatin1(kNumberNames[k]));
        m_numberLabels[k]->setAlignment(Qt::AlignCenter);
        QFont big = m_numberLabels[k]->font();
        big.setPixelSize(20);
        m_numberLabels[k]->setFont(big);
        QPalette colour = m_numberLabels[k]->palette();
        colour.setColor(QPalette::WindowText, AttendanceLook::stateColor(kPages[k].resultCode));
        m_numberLabels[k]->setPalette(colour);
        m_buttons[k] = new DailyResultButton(states);
        m_buttons[k]->setObjectName(QString::fromLatin1(kButtonNames[k]));
        m_buttons[k]->setTitle(QString::fromUtf8(kPages[k].title));
        connect(m_buttons[k], &QAbstractButton::clicked, this, [this, k] { selectPage(k, true); });
        grid->addWidget(m_numberLabels[k], 0, k);
        grid->addWidget(m_buttons[k], 1, k);
    }
    root->addWidget(states);

    m_scrollView = new AttendancePagingView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setDidEndDecelerating([this] { scrollViewDidEndDecelerating(); });
    m_scrollView->contentView()->installEventFilter(this);
    root->addWidget(m_scrollView, 1);
}

void DailyAttenceResultViewController::initializeDataSource()
{
    m_blockSuccess = 0;
    m_currentDate = Tools::formatDate2ToNSStringFromNSDate(QDateTime::currentDateTime());
    requestTeacherPerssionAllGrade();
    requestTeacherPersionAllTimeIv();
}

void DailyAttenceResultViewController::simpleInit()
{
    selectPage(0, false);
    setRightItemTitle(QStringLiteral("筛选"));
    m_firstInit = 0;
    for (DailyResultButton* button : m_buttons) {
        button->setStyleSheet(QStringLiteral("border:1px solid rgb(204,204,204);"));
    }
    if (m_blockSuccess < 2) {
        m_DetailLabel->setText(QStringLiteral("%1 时间段").arg(m_currentDate));
    }
}

void DailyAttenceResultViewController::requestTeacherPerssionAllGrade()
{
    if (TeacherPermissionAllInfo::shareInstance().TPermissionGradeOriginal()) {
        classesLoaded();
        return;
    }
    const QPointer<DailyAttenceResultViewController> self(this);
    JDNetWorkRequest::requestPerssionInAllClassSuccess(
        [self](const TeacherPermissionAllInfo::GradeList&) {
            if (self) {
                self->classesLoaded();
            }
        },
        [](const Error& error) { LPLOG(lcAttendance) << "班级加载失败" << error.code; });
}

void DailyAttenceResultViewController::classesLoaded()
{
    m_saveClass = JDTools::traversingArray(
        TeacherPermissionAllInfo::shareInstance().TPermissionGradeOriginal().value_or(
            TeacherPermissionAllInfo::GradeList()));
    ++m_blockSuccess;
    requestData();
}

void DailyAttenceResultViewController::requestTeacherPersionAllTimeIv()
{
    if (const auto held = TeacherPermissionAllInfo::shareInstance().TPermissionTimeIV()) {
        m_currentTimeIv = *held;
        ++m_blockSuccess;
        requestData();
        return;
    }
    const QPointer<DailyAttenceResultViewController> self(this);
    JDNetWorkRequest::netWorkRequestTimeBucket(
        0,
        [self](const TeacherPermissionAllInfo::TimeList& buckets) {
            if (!self) {
                return;
            }
            if (buckets.isEmpty()) {
                XZAlertView::shareInstance().showMessage(
                    QStringLiteral("暂无考勤时间短,请先添加考勤时间段"), QStringLiteral("确定"),
                    [self](XZAlertViewItem*, int) {
                        if (self && self->navigationController()) {
                            self->navigationController()->popViewController(true);
                        }
                    });
                return;
            }
            const int now = TimeStr::stringHourAndMinute(QDateTime::currentDateTime()).toInt();
            self->m_currentTimeIv = defaultSelection(buckets, now);
            self->m_DetailLabel->setText(QStringLiteral("%1 %2").arg(
                self->m_currentDate, self->m_currentTimeIv.first()->name()));
            ++self->m_blockSuccess;
            self->requestData();
        },
        {});
}

void DailyAttenceResultViewController::updateShowLabel()
{
    const QString bucket = m_currentTimeIv.isEmpty() ? QString() : m_currentTimeIv.first()->name();
    m_DetailLabel->setText(QStringLiteral("%1 %2").arg(m_currentDate, bucket));
    QString classes;
    for (const auto& item : m_saveClass) {
        // Some schools name their classes with the grade already ("一年级(1)班").
        const QString grade = item->grade_name();
        const QString name = item->class_name();
        classes += (name.startsWith(grade) ? name : grade + name) + QLatin1Char(' ');
    }
    m_showGradeLabel->setText(classes);
}

void DailyAttenceResultViewController::requestData()
{
    if (m_blockSuccess != 2) {
        return;
    }
    updateShowLabel();
    // The pages shown stay until the new reply replaces them: a failed request keeps them and
    // their pull-down, and an older request's late reply is dropped.
    const RequestSerial::Ticket ticket = m_serial.next();
    const QPointer<DailyAttenceResultViewController> self(this);
    const auto failed = [self, ticket](const Error&) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->stopRefresh();
        }
    };
    if (m_saveClass.size() < 2) {
        JDNetWorkRequest::requestAttenceResult(
            m_currentDate, m_currentTimeIv, m_saveClass, 0,
            [self, ticket](const JDNetWorkRequest::StateList& states) {
                if (self && self->m_serial.isCurrent(ticket)) {
                    self->setOneGradeScrollview(states);
                    self->stopRefresh();
                }
            },
            failed);
        return;
    }
    JDNetWorkRequest::requestDailyAttenceResult(
        m_currentDate, m_currentTimeIv, m_saveClass,
        [self, ticket](const QVariantList& rows) {
            if (self && self->m_serial.isCurrent(ticket)) {
                self->setMangyGradeScrollview(rows);
                self->stopRefresh();
            }
        },
        failed);
}

void DailyAttenceResultViewController::removePages()
{
    for (int k = 0; k < 5; ++k) {
        for (QWidget* page : {static_cast<QWidget*>(m_statePages[k].data()),
                              static_cast<QWidget*>(m_oneViews[k].data())}) {
            if (page) {
                page->hide();
                page->deleteLater();
            }
        }
        m_statePages[k] = nullptr;
        m_oneViews[k] = nullptr;
    }
}

DailyAttenceResultViewController::GroupList
DailyAttenceResultViewController::groupALlListState(const QVariantList& rows) const
{
    GroupList groups;
    for (const QVariant& group : JDTools::orderClassGrouping(rows)) {
        groups.append(TeacherSearchGroupModel::fromDictionary(group.toMap()));
    }
    return groups;
}

void DailyAttenceResultViewController::setMangyGradeScrollview(const QVariantList& rows)
{
    removePages();
    m_allStudentStateListDic = rows;
    m_statusArrays.clear();
    const qsizetype schoolClasses =
        TeacherPermissionAllInfo::shareInstance().schoolAllClass().toList().size();
    m_judgeIsTureAllClass = m_saveClass.size() == schoolClasses ? 1 : 0;

    // DataProcessing: a class goes onto every page whose count it has.
    QVariantList perState[5];
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        for (int k = 0; k < 5; ++k) {
            if (row.value(QLatin1String(kPages[k].countKey)).toLongLong() != 0) {
                perState[k].append(row);
            }
        }
    }
    for (int k = 0; k < 5; ++k) {
        m_origina[k] = groupALlListState(perState[k]);
        m_backup[k] = groupALlListState(perState[k]);
    }
    refreshLableNumber();

    const QPointer<DailyAttenceResultViewController> self(this);
    for (int k = 0; k < 5; ++k) {
        auto* page = new DailyAttenceStateResultView(pagesHost());
        page->setObjectName(QString::fromLatin1(kStatePageNames[k]));
        page->setIndentity(k);
        page->returnDidHeaderView([self](int state, const GroupList& groups) {
            if (self) {
                self->m_saveLookType = 0;
                self->m_tempOrginalArrays = groups;
                self->judgeGoToVC(state);
            }
        });
        page->returnDidTableHeaderView([self](int state, const TeacherSearchGroupModel& group) {
            if (self) {
                self->m_saveLookType = 1;
                self->m_tempGroupModel = group;
                self->judgeGoToVC(state);
            }
        });
        page->returnDidTableCell([self](int state, const TeacherSearchGroupModel& group,
                                        const TeacherSearchModel& model) {
            if (self) {
                self->m_saveLookType = 2;
                self->m_tempGroupModel = group;
                self->m_tempModel = model;
                self->judgeGoToVC(state);
            }
        });
        page->returnRefresh([self] {
            if (self) {
                self->requestData();
            }
        });
        page->setBackupA(m_backup[k]);
        page->setOriginalA(m_origina[k]);
        page->setAllClass(m_origina[k].isEmpty() ? 0 : m_judgeIsTureAllClass);
        page->show();
        m_statePages[k] = page;
    }
    layoutPages();
}

void DailyAttenceResultViewController::refreshLableNumber()
{
    for (int k = 0; k < 5; ++k) {
        int sum = 0;
        for (const TeacherSearchGroupModel& group : m_origina[k]) {
            sum += sumOfPage(group, k);
        }
        m_numberLabels[k]->setText(QString::number(sum));
    }
}

void DailyAttenceResultViewController::setOneGradeScrollview(
    const JDNetWorkRequest::StateList& states)
{
    removePages();
    m_statusArrays = states;
    const QPointer<DailyAttenceResultViewController> self(this);
    for (int k = 0; k < 5; ++k) {
        auto* view = new AttenceOneGradeView(pagesHost());
        view->setObjectName(QString::fromLatin1(kOneViewNames[k]));
        for (const JDNetWorkRequest::StateGroup& group : states) {
            if (group.state == kPages[k].resultCode) {
                m_numberLabels[k]->setText(QString::number(group.stateArrays.size()));
                view->setStatus(group.stateArrays);
            }
        }
        view->returnDidbuttonType([self](int kind, const AttenceOneGradeStateModel& student) {
            if (self) {
                self->returnAttenceOneGradeViewCellDidButton(kind, student);
            }
        });
        view->ReturnRefresh([self] {
            if (self) {
                self->requestData();
            }
        });
        view->show();
        m_oneViews[k] = view;
    }
    layoutPages();
}

void DailyAttenceResultViewController::layoutPages()
{
    if (!m_scrollView) {
        return;
    }
    for (int k = 0; k < 5; ++k) {
        for (QWidget* page : {static_cast<QWidget*>(m_statePages[k].data()),
                              static_cast<QWidget*>(m_oneViews[k].data())}) {
            if (page) {
                page->setGeometry(k * m_scrollView->width(), 0, m_scrollView->width(),
                                  m_scrollView->height());
            }
        }
    }
}

void DailyAttenceResultViewController::stopRefresh()
{
    for (int k = 0; k < 5; ++k) {
        if (m_statePages[k]) {
            m_statePages[k]->stopRefresh();
        }
        if (m_oneViews[k]) {
            m_oneViews[k]->stopRefresh();
        }
    }
}

int DailyAttenceResultViewController::currentPage() const
{
    for (int k = 0; k < 5; ++k) {
        if (m_buttons[k] && m_buttons[k]->isSelected()) {
            return k;
        }
    }
    return 0;
}

void DailyAttenceResultViewController::selectPage(int page, bool animated)
{
    Q_UNUSED(animated)
    if (page < 0 || page > 4) {
        return;
    }
    for (int k = 0; k < 5; ++k) {
        m_buttons[k]->setSelected(k == page);
    }
    if (m_scrollView) {
        m_scrollView->showPage(page);
    }
}

void DailyAttenceResultViewController::scrollViewDidEndDecelerating()
{
    const int width = m_scrollView->width();
    if (width <= 0) {
        return;
    }
    const int page = m_scrollView->contentOffset() / width;
    if (page >= 0 && page <= 4) {
        selectPage(page, false);
    }
}

DailyAttenceStateResultView* DailyAttenceResultViewController::statePage(int page) const
{
    return page >= 0 && page < 5 ? m_statePages[page].data() : nullptr;
}

AttenceOneGradeView* DailyAttenceResultViewController::oneGradeView(int page) const
{
    return page >= 0 && page < 5 ? m_oneViews[page].data() : nullptr;
}

DailyResultButton* DailyAttenceResultViewController::stateButton(int page) const
{
    return page >= 0 && page < 5 ? m_buttons[page] : nullptr;
}

QLabel* DailyAttenceResultViewController::numberLabel(int page) const
{
    return page >= 0 && page < 5 ? m_numberLabels[page] : nullptr;
}

void DailyAttenceResultViewController::judgeGoToVC(int page)
{
    m_judgeState = changeTureState(page);
    if (m_currentTimeIv.size() >= 2) {
        performSegue(QStringLiteral("goDetailListing"));
    } else if (m_currentTimeIv.size() == 1) {
        performSegue(QStringLiteral("goSigleTimeStuSta"));
    }
}

void DailyAttenceResultViewController::returnAttenceOneGradeViewCellDidButton(
    int kind, const AttenceOneGradeStateModel& student)
{
    if (kind == 1) {
        MapLocationEntry::openForTerminal(this, student.IMEI);
        return;
    }
    if (kind != 0) {
        return;
    }
    m_telArray = student.tel.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (m_telArray.isEmpty()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("暂无该联系人的手机号!"));
        return;
    }
    if (m_telArray.size() == 1) {
        PhoneDialer::dial(m_telArray.first(), this);
        return;
    }
    const QPointer<DailyAttenceResultViewController> self(this);
    auto* sheet = new ActionSheet(QStringLiteral("请选择需要拨打的电话"), QStringLiteral("取消"),
                                  QString(), m_telArray, [self](ActionSheet*, int index) {
                                      if (self && index >= 0 && index < self->m_telArray.size()) {
                                          PhoneDialer::dial(self->m_telArray.at(index), self);
                                      }
                                  });
    sheet->setObjectName(QStringLiteral("telActionSheet"));
    sheet->showInView(this);
}

void DailyAttenceResultViewController::returnFilterResule(
    const QString& date, const TeacherPermissionAllInfo::ClassList& classes,
    const TeacherPermissionAllInfo::TimeList& buckets)
{
    m_currentDate = date;
    m_saveClass = classes;
    m_currentTimeIv = buckets;
    requestData();
}

void DailyAttenceResultViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        ++m_firstInit;
        performSegue(QStringLiteral("goFilterVC"));
        return;
    }
    if (sender == backBtnItem()) {
        // The requests in flight are not cancelled: their replies are dropped with the screen.
        JDTools::recoverInitialState();
        if (navigationController()) {
            navigationController()->popViewController(true);
        }
        return;
    }
    BaseViewController::navBarButtonItemAction(sender);
}

void DailyAttenceResultViewController::prepareForSegue(StoryboardSegue& segue,
                                                       const QVariant& sender)
{
    Q_UNUSED(sender)
    ViewController* next = segue.destination;
    if (!next) {
        return;
    }
    if (segue.identifier == QLatin1String("goFilterVC")) {
        next->setProperty("dateStr", m_currentDate);
        next->setProperty("saveTimeIv", QVariant::fromValue(m_currentTimeIv));
        next->setProperty("saveClass", QVariant::fromValue(m_saveClass));
        next->setProperty("firstInit", m_firstInit);
        const QPointer<DailyAttenceResultViewController> self(this);
        next->setProperty(
            "returnFilterResule",
            QVariant::fromValue(FilterBlock([self](const QString& date,
                                                   const TeacherPermissionAllInfo::ClassList& c,
                                                   const TeacherPermissionAllInfo::TimeList& b) {
                if (self) {
                    self->returnFilterResule(date, c, b);
                }
            })));
        return;
    }
    if (segue.identifier == QLatin1String("goDetailListing") ||
        segue.identifier == QLatin1String("goSigleTimeStuSta")) {
        next->setProperty("lookType", m_saveLookType);
        next->setProperty("originalArrays", QVariant::fromValue(m_tempOrginalArrays));
        next->setProperty("groupModel",
                          m_tempGroupModel ? QVariant::fromValue(*m_tempGroupModel) : QVariant());
        next->setProperty("model", m_tempModel ? QVariant::fromValue(*m_tempModel) : QVariant());
        next->setProperty("currentDate", m_currentDate);
        next->setProperty("curretTimeIv", QVariant::fromValue(m_currentTimeIv));
        next->setProperty("state", m_judgeState);
    }
}

bool DailyAttenceResultViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pagesHost() && event->type() == QEvent::Resize) {
        layoutPages();
    }
    if (watched == m_inputLabel && event->type() == QEvent::MouseButtonRelease) {
        performSegue(QStringLiteral("goStudentNameSearchVC"));
        return true;
    }
    return BaseViewController::eventFilter(watched, event);
}
