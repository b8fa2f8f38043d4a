/*
 * Lets the user choose subjects, classes and a day, one table section for each, and hands the
 * choice to the delegate when the right bar item is pressed. The choices are gathered in
 * m_select_model, but ticked subjects live in the grid until takeTickedSubjects copies them, which
 * has to happen before the model is used. The day is picked in a calendar panel that slides in
 * over the table and marks the days answered for the chosen classes and subjects. A parent has no
 * class section, so the date's section depends on the user type.
 */
#include "study/HomeworkFilterScreen.h"

#include "common/Tools.h"
#include "messages/SubjectCheckGridView.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "study/HomeworkFilterCell.h"
#include "study/HomeworkRequests.h"
#include "ui/CalendarImages.h"
#include "ui/CheckPicture.h"
#include "ui/DataButton.h"
#include "ui/ListScreenKit.h"
#include "ui/MonthGridView.h"

#include <QLabel>

namespace
{
// Shown to the user and also used as the sign that nothing is chosen: select_date is compared with
// kNoDate before it is parsed or handed on, so both sides must use this constant.
const QString kNoDate = QStringLiteral("选择时间");
const QString kNoClass = QStringLiteral("请选择班级");
} // namespace

HomeworkFilterScreen::HomeworkFilterScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("CGHomeworkFiltrateViewController"));
}

// Without an identity the user counts as a parent and gets no class section.
bool HomeworkFilterScreen::isTeacher() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().toInt() == 0;
}

// Null until viewDidLoad has made the kit.
TableView* HomeworkFilterScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void HomeworkFilterScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("筛选作业"));
    // A model that is already there keeps its earlier choice; only a new one gets the
    // placeholders.
    if (!m_select_model) {
        m_select_model = std::make_shared<HomeworkRowModel>();
        m_select_model->select_classNames = kNoClass;
        m_select_model->select_date = kNoDate;
    }
    // The number of titles is the number of sections, and their order gives the meaning: subjects
    // at 0, classes at 1 for a teacher, the date last. Set before the kit makes the table that
    // asks for them.
    m_header_text_arr =
        isTeacher() ? QStringList{QStringLiteral("选择科目"), QStringLiteral("选择班级"), kNoDate}
                    : QStringList{QStringLiteral("选择科目"), kNoDate};
    m_kit = new ListScreenKit(this, this, this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    setRightItemTitle(QStringLiteral("完成"));
    // Comes last because subjects from the cache can arrive at once, and the answer reloads the
    // table, which has to exist by then.
    networkWithSubject();
}

void HomeworkFilterScreen::networkWithSubject()
{
    QPointer<HomeworkFilterScreen> self(this);
    HomeworkRequests::homework_network_subjectWithblock(
        this, [self](bool, const HomeworkRequests::Models& models) {
            if (self) {
                self->m_subjectModelArr = models;
                self->tableView()->reloadData();
            }
        });
}

// Null when the table has no cell for the first row, so callers have to test the result.
SubjectCheckGridView* HomeworkFilterScreen::subjectGrid() const
{
    auto* cell = qobject_cast<HomeworkFilterCell*>(tableView()->cellForRow(IndexPath{0, 0}));
    return cell ? cell->subjectView() : nullptr;
}

int HomeworkFilterScreen::numberOfSections(TableView*)
{
    return int(m_header_text_arr.size());
}

int HomeworkFilterScreen::numberOfRows(TableView*, int)
{
    return 1;
}

TableViewCell* HomeworkFilterScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto* cell = HomeworkFilterCell::homeworkFiltrateCellWithTableView(
            tableView, HomeworkFilterCell::subjectIdentifier());
        SubjectEntries entries;
        for (const auto& m : std::as_const(m_subjectModelArr)) {
            entries.append({m->subjectID, m->subjectName});
        }
        cell->subjectView()->setModelArr(entries);
        // The ticks come from the model, so reloading this row resets the grid to what
        // takeTickedSubjects last stored; ticks not yet copied are lost.
        cell->subjectView()->setSelected_ids(m_select_model->select_subjectIDs);
        QPointer<HomeworkFilterScreen> self(this);
        // Keeps the select-all box in step when single subjects are ticked or cleared.
        cell->subjectView()->pressButtonWithAllSelected([self](bool all, const QString&) {
            if (self && self->m_selectAll) {
                self->m_selectAll->setSelected(all);
            }
        });
        // The header may have been made before this row, so its box is set here for the present
        // ticks as well.
        if (m_selectAll) {
            m_selectAll->setSelected(cell->subjectView()->isAllSelected());
        }
        return cell;
    }
    auto* cell = HomeworkFilterCell::homeworkFiltrateCellWithTableView(
        tableView, HomeworkFilterCell::choiceIdentifier());
    // Section 1 is the class row for a teacher but the date row for a parent, so the number alone
    // does not tell them apart.
    if (isTeacher() && indexPath.section == 1) {
        cell->setLeftLabelText(m_select_model->select_classNames);
        cell->setType(200);
    } else {
        cell->setLeftLabelText(m_select_model->select_date);
        cell->setType(100);
    }
    return cell;
}

int HomeworkFilterScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        // The grid is laid out for the phone screen's width, so its row is too: the screen's
        // own width is not yet its final one when the subjects come from the cache.
        return int(SubjectCheckGridView::returnSelf_H_With_W(AppWindow::kPhoneWidth,
                                                             int(m_subjectModelArr.size())));
    }
    return 44;
}

int HomeworkFilterScreen::heightForHeader(TableView*, int section)
{
    // The first header also holds the select-all box: the title ends at 40 and the box runs from
    // 50 to 70 of the 80.
    return section == 0 ? 80 : 50;
}

QWidget* HomeworkFilterScreen::viewForHeader(TableView*, int section)
{
    auto* header = new QWidget;
    auto* label = new QLabel(m_header_text_arr.value(section), header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    QFont font = label->font();
    font.setPixelSize(17);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(85,85,85);"));
    label->setGeometry(20, 20, (width() > 0 ? width() : 375) - 40, 20);
    if (section == 0) {
        auto* box = new DataButton(header);
        box->setObjectName(QStringLiteral("selectAllButton"));
        box->setProperty("tag", 10000);
        box->setGeometry(20, 50, 100, 20);
        box->setTitle(QStringLiteral("全选"));
        // The box is 20 high: the made-in-code title size would run over its bottom.
        QFont boxFont = box->font();
        boxFont.setPixelSize(15);
        box->setFont(boxFont);
        box->setTitleColor(QColor(85, 85, 85));
        box->setTitleColor(QColor(47, 186, 204), Button::ControlState::Selected);
        box->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false));
        box->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true),
                      Button::ControlState::Selected);
        box->setPiancha(5);
        SubjectCheckGridView* grid = subjectGrid();
        // If the row does not exist yet the box starts unticked, and cellForRow sets it later.
        box->setSelected(grid && grid->isAllSelected());
        QPointer<HomeworkFilterScreen> self(this);
        connect(box, &QAbstractButton::clicked, this, [self, box] {
            if (!self) {
                return;
            }
            // The click turns the box over first, then its new state goes to the whole grid.
            // Capturing box plainly works because it is the sender and so exists when the click
            // arrives.
            box->setSelected(!box->isSelected());
            if (SubjectCheckGridView* g = self->subjectGrid()) {
                g->setAllSelected(box->isSelected());
            }
        });
        m_selectAll = box;
    }
    return header;
}

void HomeworkFilterScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    // The subject row is handled by its own grid, so selecting the row opens nothing.
    if (indexPath.section == 0) {
        return;
    }
    if (isTeacher() && indexPath.section == 1) {
        auto* chooser = qobject_cast<ComposeClassChooserScreen*>(Storyboard::instantiate(
            ComposeClassChooserScreen::storyboardName(), ComposeClassChooserScreen::identifier()));
        if (!chooser || !navigationController()) {
            // Without a navigation controller nobody would take over the chooser, so it is deleted
            // here. Deleting null does nothing, which covers a failed instantiation.
            delete chooser;
            return;
        }
        // The earlier choice and the delegate are set before the push, so the chooser has both
        // when it appears.
        chooser->setClassIDs(m_select_model->select_classIDs);
        chooser->setDelegate(this);
        navigationController()->pushViewController(chooser, true);
        return;
    }
    showCalendarWithDate(m_select_model->select_date, indexPath);
}

void HomeworkFilterScreen::publishHomeworkSelectClass(ComposeClassChooserScreen*,
                                                      const QVariantList&,
                                                      const QString& classNames,
                                                      const QString& classIDs,
                                                      const QList<IndexPath>&)
{
    // The chooser's text "选择班级" is replaced by this screen's own placeholder; other names are
    // shown as they come.
    m_select_model->select_classNames =
        classNames == QStringLiteral("选择班级") ? kNoClass : classNames;
    m_select_model->select_classIDs = classIDs;
    // Section 1 is the class row here because only a teacher can open the chooser. Reloading just
    // that row leaves uncopied ticks in the subject grid alone.
    tableView()->reloadRows({IndexPath{1, 0}});
}

// Without a grid the subject ids already in the model stay as they are.
void HomeworkFilterScreen::takeTickedSubjects()
{
    if (SubjectCheckGridView* grid = subjectGrid()) {
        grid->didFinishWithSubjectIDs([this](const QStringList&, const QString& ids) {
            m_select_model->select_subjectIDs = ids;
        });
    }
}

void HomeworkFilterScreen::showCalendarWithDate(const QString& date, const IndexPath& indexPath)
{
    // The panel and its calendar are made on first use and kept, so a later opening only asks for
    // marks and slides the panel in.
    if (!m_calendarBackgroundView) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("calendarBackgroundView"));
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, QColor(243, 243, 243));
        panel->setPalette(palette);
        // Starts one screen width to the right, out of sight until it slides in.
        panel->setGeometry(width(), 0, width(), height());
        // The calendar takes about four fifths of the height and leaves the rest for the legends:
        // of 667 it gets 667 - 133 = 534.
        auto* calendar = new MonthGridView(QRect(0, 0, width(), height() - height() / 5), panel);
        calendar->setObjectName(QStringLiteral("calendar"));
        calendar->setDate(QDate::currentDate());
        calendar->setDelegate(this);
        calendar->setIndexPath(indexPath);
        const QStringList legends{QStringLiteral("有家庭作业"), QStringLiteral("当前选中")};
        const QStringList images{QStringLiteral("choose_on"), QStringLiteral("choose_on_line_gg")};
        // On a screen 375 wide the legends start at x = 10 and x = 135, each 125 wide, 10 below
        // the calendar.
        for (int i = 0; i < 2; ++i) {
            auto* legend = new DataButton(panel);
            legend->setGeometry(10 + i * (width() / 3), calendar->geometry().bottom() + 11,
                                width() / 3, 32);
            // A button is used only for its picture beside a title; it must not react to presses.
            legend->setAttribute(Qt::WA_TransparentForMouseEvents);
            legend->setTitle(legends.at(i));
            legend->setTitleColor(QColor(85, 85, 85));
            QFont font = legend->font();
            font.setPixelSize(13);
            legend->setFont(font);
            legend->setImage(calendarimages::image(images.at(i), 16));
        }
        panel->show();
        m_calendarBackgroundView = panel;
        m_calendar = calendar;
    }
    // Has to come before requestMarks, which reads the subject ids from the model.
    takeTickedSubjects();
    // The placeholder is not a date and cannot be parsed, so today's month is asked for instead.
    requestMarks(date == kNoDate ? QDate::currentDate()
                                 : Tools::formatDateToNSDateFromNSString(date).date());
    // Takes the right item away while the calendar is open, so the filter cannot be finished from
    // there; closeCalendar sets its title again.
    setUseRightItem(false);
    m_calendarBackgroundView->raise();
    showAnimateWithView(m_calendarBackgroundView, 0);
}

void HomeworkFilterScreen::requestMarks(const QDate& date)
{
    QPointer<HomeworkFilterScreen> self(this);
    // Paging through the months quickly leaves earlier answers under way: only the latest
    // month's may mark the calendar.
    const RequestSerial::Ticket ticket = m_marksSerial.next();
    HomeworkRequests::netWorkWithDate_Month(
        this, date, m_select_model->select_classIDs, m_select_model->select_subjectIDs,
        [self, ticket](bool, const QStringList& days) {
            // When a user pages from April to May and April's answer arrives after May's request,
            // its ticket is no longer current and its days are dropped. The screen or the calendar
            // may also be gone by then.
            if (self && self->m_marksSerial.isCurrent(ticket) && self->m_calendar) {
                self->m_calendar->setDateArray(days);
            }
        });
}

void HomeworkFilterScreen::calendarChangeMonth(MonthGridView*, const QDate& date)
{
    // Uses the classes and subjects in the model, which were brought up to date when the calendar
    // opened.
    requestMarks(date);
}

void HomeworkFilterScreen::calendarSelectDate(MonthGridView*, const QString& date)
{
    m_select_model->select_date = date;
    // The date row is section 2 for a teacher and 1 for a parent, so its section is asked for, not
    // written as a number.
    tableView()->reloadRows({IndexPath{dateSection(), 0}});
    closeCalendar();
}

void HomeworkFilterScreen::closeCalendar()
{
    QPointer<HomeworkFilterScreen> self(this);
    // The title is set from the callback given to the hiding call, and the guard covers a screen
    // that is gone by then.
    hideAnimateWithView(m_calendarBackgroundView, 0, [self] {
        if (self) {
            self->setRightItemTitle(QStringLiteral("完成"));
        }
    });
}

void HomeworkFilterScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        // Ticks reach the model only through this call; without it the delegate would get the
        // subjects stored earlier.
        takeTickedSubjects();
        // The delegate gets an empty date, not the placeholder text, when no day was chosen. The
        // class names are handed on as they stand, placeholder included.
        if (m_select_model->select_date == kNoDate) {
            m_select_model->select_date.clear();
        }
        if (m_delegate) {
            m_delegate->HomeworkFiltrateDidSelected(this, m_select_model);
        }
        dismiss();
        return;
    }
    // The panel still exists after it is closed, so its place tells whether it is open. On a
    // screen 375 wide, a hidden panel at x = 375 has its centre at 562, beyond the edge. A back
    // press closes an open calendar first, and only the next one leaves the screen.
    if (m_calendarBackgroundView && m_calendarBackgroundView->geometry().center().x() < width()) {
        closeCalendar();
        return;
    }
    dismiss();
}
