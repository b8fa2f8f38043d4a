/*
 * Shows one child's details as a table of one or two sections and lets a parent change the sex and
 * the birthday. viewDidLoad turns the model into a grid of texts, m_midLabelText, which feeds the
 * cells and also supplies the value a change leaves alone, so the model has to be set before the
 * view loads. A tap passes through selectRow to the sex chooser or the date panel, whose answer
 * reaches networkWithChangeMaterial. That notes the press and submits m_changeFlow, which builds
 * the request from the noted values and updates the grid once the change is done.
 */
#include "terminal/people/ChildProfileScreen.h"

#include "platform/NavigationController.h"
#include "platform/StoryboardSegue.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalPictures.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/people/SexChooserView.h"
#include "ui/DatePanelView.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace
{
// The headers go by section, the titles and icons by section and row, in the same order as
// m_midLabelText. A row added or moved in one has to be added or moved in all, and numberOfRows
// has to agree.
const QStringList kHeaders = {QStringLiteral("基本资料"), QStringLiteral("班级资料")};
const QList<QStringList> kTitles = {
    {QStringLiteral("性别"), QStringLiteral("生日"), QStringLiteral("家长")},
    {QStringLiteral("学校"), QStringLiteral("班级"), QStringLiteral("学号")}};
const QList<QStringList> kIcons = {
    {QStringLiteral("sex"), QStringLiteral("setting_birthday"), QStringLiteral("parent")},
    {QStringLiteral("school"), QStringLiteral("class"), QStringLiteral("schoolnumber")}};
const QString kNoBirthday = QStringLiteral("没有生日数据");

QString orMissing(const QString& value, const QString& missing)
{
    return value.isEmpty() ? missing : value;
}

// Grade and class, then "班" unless the class's name already ends with it ("(1)班"), so that
// it never reads twice.
QString classText(const QString& gradeName, const QString& className)
{
    // "一年级" with "(1)" gives "一年级(1)班", and with "(1)班" gives the same text. Two empty names give
    // "班" alone.
    const QString text = gradeName + className;
    return text.endsWith(QStringLiteral("班")) ? text : text + QStringLiteral("班");
}
} // namespace

ChildProfileScreen::ChildProfileScreen(QWidget* parent) : FormScreen(parent)
{
    addSegue(QStringLiteral("goManageStudentMaterial"),
             Segue{QStringLiteral("Setting"), QStringLiteral("ManageStudentMaterialVC")});
}

QString ChildProfileScreen::birthdayText(const QString& birth)
{
    // toLongLong() also gives 0 for an empty text and for one that is not a plain number, so these
    // read as no birthday too.
    if (birth.toLongLong() == 0) {
        return kNoBirthday;
    }
    // Only an exact yyyyMMdd is split into its parts; a shorter value has no parts to take.
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    if (!eightDigits.match(birth).hasMatch()) {
        return birth;
    }
    // "20150601" becomes "2015-06-01", while "201506" has already been returned unchanged above.
    return QStringLiteral("%1-%2-%3").arg(birth.mid(0, 4), birth.mid(4, 2), birth.mid(6, 2));
}

void ChildProfileScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(m_studentModel.real_name);
    const CaredChildModel& c = m_studentModel;
    // Only a gender of 1 reads as "男"; every other value, an empty one included, reads as "女". The
    // inner lists are the sections, in the row order of kTitles.
    m_midLabelText = {{c.gender.toLongLong() == 1 ? QStringLiteral("男") : QStringLiteral("女"),
                       birthdayText(c.birth),
                       orMissing(c.genearch_name, QStringLiteral("没有家长数据"))},
                      {orMissing(c.school_name, QStringLiteral("没有学校数据")),
                       classText(c.grade_name, c.class_name),
                       orMissing(c.study_num, QStringLiteral("没有学号数据"))}};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_tableView);
    // The footer depends on the length of the school id, not on its value: an id of two characters
    // gives none, one of three does. The second section goes by the school's name instead, so one
    // can appear without the other.
    if (TerminalRequests::currentIsParent() && c.school_id.size() >= 3 &&
        !TerminalNavigation::isDemo()) {
        QWidget* footer = makeTableViewFooterViewWithName(
            QStringLiteral("管理学生账号"), TerminalConstants::accent(), 40, 20,
            [this] { performSegue(QStringLiteral("goManageStudentMaterial")); });
        footer->setObjectName(QStringLiteral("manageFooter"));
        m_tableView->setTableFooterView(footer);
    }

    m_changeFlow = TerminalWriteFlow::make(this);
    // A change goes after any still open write to the child (a change from this profile
    // opened before, or its deletion from the list).
    m_changeFlow->writesTo([this] {
        return WriteSubject::of(QStringLiteral("caredchild"), m_studentModel.uid_child);
    });
    m_changeFlow->write([this](const UploadedPictures&, WriteBlock done) {
        // Whatever the birthday row shows goes back as it is, without its dashes, unless a
        // change still under way (or of unknown outcome) sent another: it is not undone.
        const QString birthText = m_pressedBirth.isEmpty() ? valueText(0, 1) : m_pressedBirth;
        // "2015-06-01" goes out as 20150601. The text for a missing birthday is no number and goes
        // out as 0, which birthdayText reads as missing again, so changing only the sex does not
        // invent a date.
        const qint64 birth = QString(birthText).remove(QLatin1Char('-')).toLongLong();
        const QString sex = m_pressedGender.isEmpty() ? valueText(0, 0) : m_pressedGender;
        QPointer<ChildProfileScreen> self(this);
        // The rows take what this change sent once it is done, its late answer included.
        TerminalRequests::changeChildMaterial(
            this, m_studentModel, birth, sex == QStringLiteral("男") ? 1 : 0,
            [self, birthText, sex, done = std::move(done)](const WriteResult& result) {
                // The grid is updated before done() is called, so that the reload in onDone finds
                // the new texts. If the screen is gone, the grid is skipped but the flow still
                // gets its result.
                if (self && result.isDone()) {
                    self->m_midLabelText[0][1] = birthText;
                    self->m_midLabelText[0][0] = sex;
                }
                done(result);
            });
    });
    // The pressed values are left set here, because a later press waiting behind this change may
    // already have put its own values there.
    m_changeFlow->onDone([this](const WriteResult&) {
        m_tableView->reloadData();
        if (m_delegate) {
            m_delegate();
        }
    });
    // Refused, the change is not held: the rows show what the service has.
    m_changeFlow->onRefused([this](const WriteResult&) {
        m_pressedBirth.clear();
        m_pressedGender.clear();
    });
    WriteFlowBinding::bind(m_changeFlow, this);
    m_tableView->reloadData();
}

QString ChildProfileScreen::valueText(int section, int row) const
{
    // value() gives an empty text for a section or row outside the grid, and for every row before
    // viewDidLoad has filled it.
    return m_midLabelText.value(section).value(row);
}

int ChildProfileScreen::numberOfSections(TableView*)
{
    // A school name needs at least two characters to bring up the school section; with an empty or
    // one-character name only the basic section is shown.
    return m_studentModel.school_name.size() > 1 ? 2 : 1;
}

int ChildProfileScreen::numberOfRows(TableView*, int)
{
    // cellForRow indexes kTitles and kIcons without a range check, so this count must not exceed
    // the length of their inner lists.
    return 3;
}

TableViewCell* ChildProfileScreen::cellForRow(TableView*, const IndexPath& indexPath)
{
    // Sex and birthday are the two rows that selectRow acts on; they get their own cell identifier
    // and, for a parent, the arrow.
    const bool next = indexPath.section == 0 && indexPath.row < 2;
    auto* cell = new TableViewCell(next ? QStringLiteral("StudentMaterial_Cell_Next")
                                        : QStringLiteral("StudentMaterial_Cell"));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto* row = new QHBoxLayout(cell->contentView());
    row->setContentsMargins(15, 0, 15, 0);
    auto* icon = new QLabel(cell->contentView());
    icon->setFixedSize(24, 24);
    icon->setScaledContents(true);
    icon->setPixmap(TerminalPictures::named(kIcons[indexPath.section][indexPath.row]));
    auto* title = new QLabel(kTitles[indexPath.section][indexPath.row], cell->contentView());
    auto* value = new QLabel(valueText(indexPath.section, indexPath.row), cell->contentView());
    value->setObjectName(QStringLiteral("value%1_%2").arg(indexPath.section).arg(indexPath.row));
    // Names come from the service. Without this, QLabel would guess the format and could render a
    // name containing tags as rich text.
    value->setTextFormat(Qt::PlainText);
    value->setStyleSheet(QStringLiteral("color: rgb(110,110,110);"));
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(value);
    if (next && TerminalRequests::currentIsParent()) {
        auto* arrow = new QLabel(QStringLiteral("›"), cell->contentView());
        arrow->setStyleSheet(QStringLiteral("color: rgb(170,170,170); font-size: 20px;"));
        row->addWidget(arrow);
    }
    return cell;
}

int ChildProfileScreen::heightForRow(TableView*, const IndexPath&)
{
    return 50;
}

int ChildProfileScreen::heightForHeader(TableView*, int)
{
    return 30;
}

QWidget* ChildProfileScreen::viewForHeader(TableView*, int section)
{
    auto* header = new QWidget;
    auto* label = new QLabel(kHeaders.value(section), header);
    // The label's height matches the 30 that heightForHeader returns; change both together.
    label->setGeometry(15, 0, 345, 30);
    label->setStyleSheet(QStringLiteral("color: rgb(90,90,90); font-size: 17px;"));
    return header;
}

void ChildProfileScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    selectRow(indexPath.section, indexPath.row);
}

bool ChildProfileScreen::mayChange() const
{
    return TerminalRequests::currentIsParent() && !TerminalNavigation::isDemo();
}

void ChildProfileScreen::selectRow(int section, int row)
{
    // The right to change is tested here, before a chooser or panel opens;
    // networkWithChangeMaterial makes no such test itself, so another caller has to ask
    // mayChange() first.
    if (!mayChange() || section != 0) {
        return;
    }
    if (row == 0) {
        QPointer<ChildProfileScreen> self(this);
        // The chooser is a child of the window and can outlive this screen, hence the guarded
        // pointer. It deletes itself on closing, so no pointer to it is kept. The empty birthday
        // means that only the sex was pressed.
        new SexChooserView(window(), valueText(0, 0), [self](const QString& sex) {
            if (self) {
                self->networkWithChangeMaterial({}, sex);
            }
        });
    } else if (row == 1) {
        showDatePanel();
    }
}

void ChildProfileScreen::showDatePanel()
{
    const int w = width();
    const int h = height();
    // The panel is built on the first tap and reused afterwards, so its callback is set only once.
    if (!m_dateView) {
        m_dateView = new DatePanelView(QRect(0, h, w, h - 64), QSize(w - 10, 200), 1, this);
        m_dateView->setObjectName(QStringLiteral("dateView"));
        m_dateView->setUnDismiss(true);
        QPointer<ChildProfileScreen> self(this);
        m_dateView->dateWithBlock([self](int action, const QDateTime& date) {
            if (!self) {
                return;
            }
            // The panel slides away whatever the action, but only action 0 sends the date. It is
            // formatted as the birthday row shows it, so it can later go into the grid unchanged.
            self->hideAnimateWithView(self->m_dateView, 1);
            if (action == 0) {
                self->networkWithChangeMaterial(date.date().toString(QStringLiteral("yyyy-MM-dd")),
                                                {});
            }
        });
    }
    // A row without a full date, such as "没有生日数据", gives an invalid QDate, and the panel then
    // keeps the date it already has.
    const QDate shown = QDate::fromString(valueText(0, 1), QStringLiteral("yyyy-MM-dd"));
    if (shown.isValid()) {
        m_dateView->setDate(shown.startOfDay());
    }
    // Each opening starts again just below the bottom edge, with the screen's present size, so the
    // slide begins out of sight even if the screen was resized since the last one.
    m_dateView->setGeometry(0, h, w, h - 64);
    m_dateView->show();
    m_dateView->raise();
    showAnimateWithView(m_dateView, 1);
}

bool ChildProfileScreen::isDateViewShowing() const
{
    // Being visible is not enough, since a panel parked below the edge can still count as visible.
    // At a height of 667 the parked panel has its centre at 968 and is not showing; with its top
    // at 64 the centre would be at 365 and it is.
    return m_dateView && m_dateView->isVisible() && m_dateView->geometry().center().y() < height();
}

void ChildProfileScreen::networkWithChangeMaterial(const QString& birth, const QString& gender)
{
    // A press while a change is under way goes after it, with that change's other value.
    const QString birthBefore = m_pressedBirth;
    const QString genderBefore = m_pressedGender;
    // The press is noted before submit() because the flow's request reads these members, not the
    // arguments. With "女" still held from an earlier press, a birthday pressed now goes out
    // together with "女".
    if (!birth.isEmpty()) {
        m_pressedBirth = birth;
    }
    if (!gender.isEmpty()) {
        m_pressedGender = gender;
    }
    // If submit() returns false while a write is in flight, the press stays noted; the former
    // values return only when nothing is under way.
    if (!m_changeFlow->submit() && !m_changeFlow->isInFlight()) {
        // Stopped before it went: nothing more is held than before.
        m_pressedBirth = birthBefore;
        m_pressedGender = genderBefore;
    }
}

void ChildProfileScreen::navBarButtonItemAction(QObject* sender)
{
    // While the date panel is up, back only closes the panel; the next press leaves the screen.
    if (sender == backBtnItem() && isDateViewShowing()) {
        hideAnimateWithView(m_dateView, 1);
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
}

void ChildProfileScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    if (segue.destination) {
        // The id is handed over by property name, so the destination's class need not be known
        // here; a renamed property there would no longer receive it.
        segue.destination->setProperty("student_uid", m_studentModel.uid_child);
    }
}
