/*
 * Shows the daily query form: three rows for date, bucket and classes, and a button that hands the
 * selection back. The selection arrives as dynamic properties, which must be set before
 * viewDidLoad turns it into row texts. Each row opens a chooser whose callback updates both the
 * stored value and the text in m_tipsArrays, then reloads the table. Values and texts are
 * separate, so a row may show a prompt while a full selection is held; the button sends the
 * values.
 */
#include "attendance/DailyQueryScreen.h"

#include "attendance/DailyClassChooserScreen.h"
#include "attendance/DailyDateChooserScreen.h"
#include "attendance/DailyTimeChooserScreen.h"
#include "attendance/LabelRowCell.h"
#include "attendance/SelectionCopies.h"
#include "platform/NavigationController.h"
#include "session/ClassLabel.h"
#include "session/SelectionMarks.h"
#include "ui/Theme.h"

#include <QDynamicPropertyChangeEvent>
#include <QPointer>
#include <QVBoxLayout>

DailyQueryScreen::DailyQueryScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("DailyAttendanceViewController"));
    addSegue(QStringLiteral("goDetailDate"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("AttendanceDateViewController")});
    addSegue(QStringLiteral("goDetailTime"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("AttendanceTimeViewController")});
    addSegue(QStringLiteral("goDetailClass"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("ChooseClassViewController")});
}

// The result ends with a space whenever there is at least one class.
QString DailyQueryScreen::classText(const TeacherSharedSelections::ClassList& classes)
{
    QString text;
    for (const auto& item : classes) {
        text += ClassLabel::of(item->grade_name(), item->class_name()) + QLatin1Char(' ');
    }
    return text;
}

void DailyQueryScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("日常考勤"));
    // Opened straight from a grid, with nothing handed in: the form starts on today.
    if (m_dateStr.isEmpty()) {
        // This is the same text format the date chooser's callback writes, for example 2024-03-05.
        m_dateStr = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->setSpacing(30);
    m_tabelView = new TableView(this);
    m_tabelView->setObjectName(QStringLiteral("tabelView"));
    m_tabelView->setDataSource(this);
    m_tabelView->setDelegate(this);
    m_tabelView->setRowHeight(44);
    // Exactly three rows of 44, 132 in all, so nothing needs to scroll and the bar can stay off.
    // Another row would also need changes in numberOfRows, the segue table and m_tipsArrays.
    m_tabelView->setFixedHeight(3 * 44);
    m_tabelView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_tabelView);
    m_queryButton = new QPushButton(QStringLiteral("查询"), this);
    m_queryButton->setObjectName(QStringLiteral("queryButton"));
    m_queryButton->setFixedHeight(44);
    m_queryButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; "
                       "font-size: %2px; margin: 0 15px; }")
            .arg(Theme::kButton.name())
            .arg(Theme::kFontTitle));
    connect(m_queryButton, &QPushButton::clicked, this, [this] { queryButtonAction(); });
    layout->addWidget(m_queryButton);
    layout->addStretch(1);

    // On a first visit the bucket and class rows show prompts even if values were handed in. Those
    // values stay in m_saveTimeIv and m_saveClass and are still sent by the button.
    if (m_firstInit == 1) {
        m_tipsArrays = {m_dateStr, QStringLiteral("选择时间段"), QStringLiteral("选择班级")};
    } else {
        // Only the first bucket is named, however many are held; the query still carries the whole
        // list.
        const QString bucket =
            m_saveTimeIv.isEmpty() ? QStringLiteral("选择考勤时段") : m_saveTimeIv.first()->name();
        const QString classes =
            m_saveClass.isEmpty() ? QStringLiteral("选择班级") : classText(m_saveClass);
        m_tipsArrays = {m_dateStr, bucket, classes};
    }
    // Reloads last, because the rows take their texts from m_tipsArrays, which is filled just
    // above.
    m_tabelView->reloadData();
}

void DailyQueryScreen::queryButtonAction()
{
    // Opened without a results screen behind it, the form has no callback and the button only goes
    // back. The argument order is date, classes, buckets, which differs from the order of the
    // rows.
    if (m_block) {
        m_block(m_dateStr, m_saveClass, m_saveTimeIv);
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void DailyQueryScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    // The destination's type, not the segue name, picks the branch. The choosers keep these
    // callbacks, so each checks the QPointer before touching the form.
    QPointer<DailyQueryScreen> self(this);
    if (auto* date = qobject_cast<DailyDateChooserScreen*>(segue.destination)) {
        date->returnChooseDate([self](const std::optional<QDateTime>& chosen) {
            // No date chosen leaves the previous one in place.
            if (!self || !chosen) {
                return;
            }
            self->m_dateStr = chosen->date().toString(QStringLiteral("yyyy-MM-dd"));
            // Writing by index needs the entry to exist, which holds once viewDidLoad has filled
            // the three texts.
            self->m_tipsArrays[0] = self->m_dateStr;
            self->m_saveDate = chosen;
            self->m_tabelView->reloadData();
        });
    } else if (auto* time = qobject_cast<DailyTimeChooserScreen*>(segue.destination)) {
        time->returnChooseTimeIV(
            [self](const std::optional<TeacherSharedSelections::TimeList>& buckets) {
                if (!self) {
                    return;
                }
                // An absent and an empty choice are treated alike: the row goes back to a prompt
                // and the selection becomes all the buckets held in the shared selections, or an
                // empty list if none are held.
                if (buckets && !buckets->isEmpty()) {
                    self->m_saveTimeIv = *buckets;
                    self->m_tipsArrays[1] = buckets->first()->name();
                } else {
                    self->m_tipsArrays[1] = QStringLiteral("请选择时间段");
                    self->m_saveTimeIv =
                        TeacherSharedSelections::shareInstance().TPermissionTimeIV().value_or(
                            TeacherSharedSelections::TimeList());
                }
                self->m_tabelView->reloadData();
            });
    } else if (auto* classes = qobject_cast<DailyClassChooserScreen*>(segue.destination)) {
        classes->returnChooseGrades([self](const TeacherSharedSelections::ClassList& chosen) {
            if (!self) {
                return;
            }
            if (!chosen.isEmpty()) {
                self->m_saveClass = chosen;
                // Cuts off the trailing space of classText; the check for an empty list guarantees
                // there is a character to cut.
                self->m_tipsArrays[2] = classText(chosen).chopped(1);
            } else {
                // Choosing nothing means the whole set: the shared grades are flattened to classes
                // and the row says so. Without loaded grades the list passed on is built from an
                // empty one.
                self->m_saveClass = SelectionMarks::traversingArray(
                    TeacherSharedSelections::shareInstance().TPermissionGradeOriginal().value_or(
                        TeacherSharedSelections::GradeList()));
                self->m_tipsArrays[2] = QStringLiteral("全部班级");
            }
            self->m_tabelView->reloadData();
        });
    }
}

int DailyQueryScreen::numberOfRows(TableView*, int)
{
    return 3;
}

TableViewCell* DailyQueryScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = LabelRowCell::attendanceHomeCellWithTableView(tableView);
    // value() gives an empty text if the table asks for a row before the texts are filled.
    cell->showLabel()->setText(m_tipsArrays.value(indexPath.row));
    return cell;
}

void DailyQueryScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    // The order must follow the rows: 0 date, 1 bucket, 2 classes.
    static const char* const kSegues[] = {"goDetailDate", "goDetailTime", "goDetailClass"};
    if (indexPath.row >= 0 && indexPath.row < 3) {
        performSegue(QLatin1String(kSegues[indexPath.row]));
    }
}

// Qt sends this event when setProperty is used with a name that is not a declared property.
// Declaring one of these names with Q_PROPERTY would stop its event and leave the member unset.
// Only members are stored here and no row is refreshed, so a value set after viewDidLoad does not
// show by itself.
bool DailyQueryScreen::event(QEvent* event)
{
    // The results screen hands its selection over as properties before the form loads.
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        const QVariant value = property(name.constData());
        if (name == "dateStr") {
            m_dateStr = value.toString();
        } else if (name == "saveTimeIv") {
            // qvariant_cast gives an empty list if the variant holds another type it cannot
            // convert, so the sender must store exactly this list type; the same goes for the
            // classes and the callback.
            m_saveTimeIv = qvariant_cast<TeacherSharedSelections::TimeList>(value);
        } else if (name == "saveClass") {
            m_saveClass = qvariant_cast<TeacherSharedSelections::ClassList>(value);
        } else if (name == "firstInit") {
            m_firstInit = value.toInt();
        } else if (name == "returnFilterResule") {
            m_block = qvariant_cast<FilterBlock>(value);
        }
    }
    // The event is passed on in every case, so the base class still handles it.
    return BaseScreen::event(event);
}
