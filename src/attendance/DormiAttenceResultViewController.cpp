#include "attendance/DormiAttenceResultViewController.h"

#include "attendance/AttendanceLog.h"
#include "attendance/AttendanceLook.h"
#include "attendance/DailyAttenceResultViewController.h"
#include "attendance/DormiDetailListingViewController.h"
#include "attendance/DormiSigleTimeIvGradeLisitingViewController.h"
#include "attendance/TDormitoryAttendanceViewController.h"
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

int sumOfPage(const TeacherSearchDormiGroupModel& group, int page)
{
    return TeacherSeacherResultTableHeadView::sumOf(group, page);
}

} // namespace

DormiAttenceResultViewController::DormiAttenceResultViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DormiAttenceResultViewController"));
    setTitle(QStringLiteral("宿舍考勤"));
    const QString board = QStringLiteral("DormitorySB");
    addSegue(QStringLiteral("goDomiFilterVC"),
             {board, QStringLiteral("TDormitoryAttendanceViewController")});
    addSegue(QStringLiteral("goDormDetailListing"),
             {board, QStringLiteral("DormiDetailListingViewController")});
    addSegue(QStringLiteral("goDormSigleTimeStuSta"),
             {board, QStringLiteral("DormiSigleTimeIvGradeLisitingViewController")});
    addSegue(QStringLiteral("goDromiStudentName"),
             {board, QStringLiteral("DromiTeacherSearcherStudentNameViewController")});
}

void DormiAttenceResultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    buildViews();
    // The dormitory screens clear the count of type 0.
    JDNetWorkRequest::requestRemoveNotiTipsNumber(0, {}, {});
    initializeDataSource();
    simpleInit();
}

void DormiAttenceResultViewController::buildViews()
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
    m_searchLabel = new QLabel(QStringLiteral("输入学生姓名搜索"), head);
    m_searchLabel->setObjectName(QStringLiteral("searchLabel"));
    m_searchLabel->setFixedHeight(32);
    m_searchLabel->setAlignment(Qt::AlignCenter);
    m_searchLabel->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:16px;")
                                     .arg(Theme::kBackground.name(), Theme::kTextTertiary.name()));
    m_searchLabel->installEventFilter(this);
    m_DetailLabel = new QLabel(head);
    m_DetailLabel->setObjectName(QStringLiteral("DetailLabel"));
    QFont bold = m_DetailLabel->font();
    bold.setPixelSize(Theme::kFontBody);
    bold.setBold(true);
    m_DetailLabel->setFont(bold);
    m_dormiOrGradeLabel = new QLabel(head);
    m_dormiOrGradeLabel->setObjectName(QStringLiteral("dormiOrGradeLabel"));
    m_dormiOrGradeLabel->setWordWrap(true);
    QPalette gray = m_dormiOrGradeLabel->palette();
    gray.setColor(QPalette::WindowText, Theme::kTextSecondary);
    m_dormiOrGradeLabel->setPalette(gray);
    headLayout->addWidget(m_searchLabel);
    headLayout->addWidget(m_DetailLabel);
    headLayout->addWidget(m_dormiOrGradeLabel);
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

void DormiAttenceResultViewController::initializeDataSource()
{
    m_blockSuccess = 0;
    m_currentDate = Tools::formatDate2ToNSStringFromNSDate(QDateTime::currentDateTime());
    requestTeacherPersionAllTimeIv();
    requestTeacherPerssionAllGrade();
}

void DormiAttenceResultViewController::simpleInit()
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

void DormiAttenceResultViewController::requestTeacherPersionAllTimeIv()
{
    if (const auto held = TeacherPermissionAllInfo::shareInstance().TPermissionDorTimeIV()) {
        m_currentTimeIv = *held;
        ++m_blockSuccess;
        requestData();
        return;
    }
    const QPointer<DormiAttenceResultViewController> self(this);
    JDNetWorkRequest::netWorkRequestTimeBucket(
        2,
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
            self->m_currentTimeIv =
                DailyAttenceResultViewController::defaultSelection(buckets, now);
            ++self->m_blockSuccess;
            self->requestData();
        },
        {});
}

void DormiAttenceResultViewController::requestTeacherPerssionAllGrade()
{
    if (TeacherPermissionAllInfo::shareInstance().TPermissionGradeOriginal()) {
        classesLoaded(false);
        return;
    }
    const QPointer<DormiAttenceResultViewController> self(this);
    JDNetWorkRequest::requestPerssionInAllClassSuccess(
        [self](const TeacherPermissionAllInfo::GradeList&) {
            if (self) {
                self->classesLoaded(true);
            }
        },
        [](const Error& error) { LPLOG(lcAttendance) << "班级加载失败" << error.code; });
}

void DormiAttenceResultViewController::classesLoaded(bool showClasses)
{
    m_saveClass = JDTools::traversingArray(
        TeacherPermissionAllInfo::shareInstance().TPermissionGradeOriginal().value_or(
            TeacherPermissionAllInfo::GradeList()));
    if (showClasses) {
        m_dormiOrGradeLabel->setText(classesText());
    }
    ++m_blockSuccess;
    requestData();
}

QString DormiAttenceResultViewController::classesText() const
{
    QString text;
    for (const auto& item : m_saveClass) {
        text += QStringLiteral("%1%2,").arg(item->grade_name(), item->class_name());
    }
    return text;
}

void DormiAttenceResultViewController::updateLabel()
{
    const QString bucket = m_currentTimeIv.isEmpty() ? QString() : m_currentTimeIv.first()->name();
    m_DetailLabel->setText(QStringLiteral("%1 %2").arg(m_currentDate, bucket));
    if (m_saveDormi && !m_saveDormi->isEmpty()) {
        QString rooms;
        for (const auto& room : *m_saveDormi) {
            rooms += QStringLiteral("%1栋%2 ").arg(room->dom_name, room->name);
        }
        m_dormiOrGradeLabel->setText(rooms);
    } else {
        m_dormiOrGradeLabel->setText(classesText());
    }
}

void DormiAttenceResultViewController::requestData()
{
    if (m_blockSuccess != 2) {
        return;
    }
    updateLabel();
    // The pages shown stay until the new reply replaces them: a failed request keeps them and
    // ends their pull-down, and an older request's late reply is dropped.
    const RequestSerial::Ticket ticket = m_serial.next();
    const QPointer<DormiAttenceResultViewController> self(this);
    const auto failed = [self, ticket](const Error&) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->stopView();
        }
    };
    const auto oneUnit = [self, ticket](const JDNetWorkRequest::StateList& states) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->setOneGradeScrollview(states);
            self->stopView();
        }
    };
    const auto manyUnits = [self, ticket](const QVariantList& rows) {
        if (self && self->m_serial.isCurrent(ticket)) {
            self->setMangyGradeScrollview(rows);
            self->stopView();
        }
    };
    const qsizetype rooms = m_saveDormi ? m_saveDormi->size() : 0;
    if (rooms == 1) {
        JDNetWorkRequest::requestSigleDormiAttenceResultRoomId(
            QString::number(m_saveDormi->first()->id), m_saveClass, m_currentDate, m_currentTimeIv,
            oneUnit, failed);
    } else if (rooms >= 2) {
        JDNetWorkRequest::requestChooseDomiAttence(m_saveClass, *m_saveDormi, m_currentDate,
                                                   m_currentTimeIv, manyUnits, failed);
    } else if (m_saveClass.size() < 2) {
        JDNetWorkRequest::requestAttenceResult(m_currentDate, m_currentTimeIv, m_saveClass, 2,
                                               oneUnit, failed);
    } else {
        JDNetWorkRequest::requestDontChooseDomiAttence(m_saveClass, m_currentDate, m_currentTimeIv,
                                                       manyUnits, failed);
    }
}

void DormiAttenceResultViewController::removePages()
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

DormiAttenceResultViewController::GroupList
DormiAttenceResultViewController::groupALlListState(const QVariantList& rows) const
{
    GroupList groups;
    for (const QVariant& group : JDTools::orderDromiGrouping(rows)) {
        groups.append(TeacherSearchDormiGroupModel::fromDictionary(group.toMap()));
    }
    return groups;
}

void DormiAttenceResultViewController::setMangyGradeScrollview(const QVariantList& rows)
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

    const QPointer<DormiAttenceResultViewController> self(this);
    for (int k = 0; k < 5; ++k) {
        auto* page = new DorimiAttenceStateResultView(pagesHost());
        page->setObjectName(QString::fromLatin1(kStatePageNames[k]));
        page->setIndentity(k);
        page->returnDidHeaderView([self](int state, const GroupList& groups) {
            if (self) {
                self->m_saveLookType = 0;
                self->m_tempOrginalArrays = groups;
                self->judgeGoToVC(state);
            }
        });
        page->returnDidTableHeaderView(
            [self](int state, const TeacherSearchDormiGroupModel& group) {
                if (self) {
                    self->m_saveLookType = 1;
                    self->m_tempGroupModel = group;
                    self->judgeGoToVC(state);
                }
            });
        page->returnDidTableCell([self](int state, const TeacherSearchDormiGroupModel& group,
                                        const TeacherSearchDormiModel& model) {
            if (self) {
                self->m_saveLookType = 2;
                self->m_tempGroupModel = group;
                self->m_tempModel = model;
                self->judgeGoToVC(state);
            }
        });
        page->returnRefrsh([self] {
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

void DormiAttenceResultViewController::refreshLableNumber()
{
    for (int k = 0; k < 5; ++k) {
        int sum = 0;
        for (const TeacherSearchDormiGroupModel& group : m_origina[k]) {
            sum += sumOfPage(group, k);
        }
        m_numberLabels[k]->setText(QString::number(sum));
    }
}

void DormiAttenceResultViewController::setOneGradeScrollview(
    const JDNetWorkRequest::StateList& states)
{
    removePages();
    m_statusArrays = states;
    const QPointer<DormiAttenceResultViewController> self(this);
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

void DormiAttenceResultViewController::layoutPages()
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

void DormiAttenceResultViewController::stopView()
{
    for (int k = 0; k < 5; ++k) {
        if (m_statePages[k]) {
            m_statePages[k]->stopPullDown();
        }
        if (m_oneViews[k]) {
            m_oneViews[k]->stopRefresh();
        }
    }
}

void DormiAttenceResultViewController::selectPage(int page, bool animated)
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

void DormiAttenceResultViewController::scrollViewDidEndDecelerating()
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

DorimiAttenceStateResultView* DormiAttenceResultViewController::statePage(int page) const
{
    return page >= 0 && page < 5 ? m_statePages[page].data() : nullptr;
}

AttenceOneGradeView* DormiAttenceResultViewController::oneGradeView(int page) const
{
    return page >= 0 && page < 5 ? m_oneViews[page].data() : nullptr;
}

DailyResultButton* DormiAttenceResultViewController::stateButton(int page) const
{
    return page >= 0 && page < 5 ? m_buttons[page] : nullptr;
}

QLabel* DormiAttenceResultViewController::numberLabel(int page) const
{
    return page >= 0 && page < 5 ? m_numberLabels[page] : nullptr;
}

void DormiAttenceResultViewController::judgeGoToVC(int page)
{
    m_judgeState = DailyAttenceResultViewController::changeTureState(page);
    // The dormitory lists read the chosen classes from the holder.
    QVariantList classes;
    for (const auto& item : m_saveClass) {
        classes.append(QVariantMap{{QStringLiteral("class_id"), item->class_id()}});
    }
    TeacherPermissionAllInfo::shareInstance().setDormiAttenceSaveChooseGrade(classes);
    if (m_currentTimeIv.size() >= 2) {
        performSegue(QStringLiteral("goDormDetailListing"));
    } else if (m_currentTimeIv.size() == 1) {
        performSegue(QStringLiteral("goDormSigleTimeStuSta"));
    }
}

void DormiAttenceResultViewController::returnAttenceOneGradeViewCellDidButton(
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
    const QPointer<DormiAttenceResultViewController> self(this);
    auto* sheet = new ActionSheet(QStringLiteral("请选择需要拨打的电话"), QStringLiteral("取消"),
                                  QString(), m_telArray, [self](ActionSheet*, int index) {
                                      if (self && index >= 0 && index < self->m_telArray.size()) {
                                          PhoneDialer::dial(self->m_telArray.at(index), self);
                                      }
                                  });
    sheet->setObjectName(QStringLiteral("telActionSheet"));
    sheet->showInView(this);
}

void DormiAttenceResultViewController::returnFilterResule(
    const QString& date, const TeacherPermissionAllInfo::TimeList& buckets,
    const TeacherPermissionAllInfo::ClassList& classes, const JDNetWorkRequest::RoomList& rooms)
{
    m_currentDate = date;
    m_saveClass = classes;
    m_saveDormi = rooms;
    m_currentTimeIv = buckets;
    requestData();
}

void DormiAttenceResultViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        ++m_firstInit;
        performSegue(QStringLiteral("goDomiFilterVC"));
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

void DormiAttenceResultViewController::prepareForSegue(StoryboardSegue& segue,
                                                       const QVariant& sender)
{
    Q_UNUSED(sender)
    ViewController* next = segue.destination;
    if (!next) {
        return;
    }
    if (auto* form = qobject_cast<TDormitoryAttendanceViewController*>(next)) {
        form->setFirstInit(m_firstInit);
        form->setSaveChooseDate(m_currentDate);
        form->setSaveChooseDormi(m_saveDormi);
        form->setSaveChooseGrade(m_saveClass);
        form->setSaveChooseTimeIv(m_currentTimeIv);
        if (m_saveDormi) {
            form->setJuageEqualGrade(true);
        }
        const QPointer<DormiAttenceResultViewController> self(this);
        form->returnFilterResule([self](const QString& date,
                                        const TeacherPermissionAllInfo::TimeList& buckets,
                                        const TeacherPermissionAllInfo::ClassList& classes,
                                        const JDNetWorkRequest::RoomList& rooms) {
            if (self) {
                self->returnFilterResule(date, buckets, classes, rooms);
            }
        });
        return;
    }
    if (segue.identifier == QLatin1String("goDormDetailListing") ||
        segue.identifier == QLatin1String("goDormSigleTimeStuSta")) {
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

bool DormiAttenceResultViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pagesHost() && event->type() == QEvent::Resize) {
        layoutPages();
    }
    if (watched == m_searchLabel && event->type() == QEvent::MouseButtonRelease) {
        performSegue(QStringLiteral("goDromiStudentName"));
        return true;
    }
    return BaseViewController::eventFilter(watched, event);
}
