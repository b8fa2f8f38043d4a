/*
 * Shows the teacher's exams under a search field and opens the statistics of the one chosen. The
 * exams are requested once, when the view loads, and kept as the full list; typing filters that
 * list in memory and sends no further request. The table's callbacks all read through shown(),
 * which picks the full or the filtered list, so a row number means the same exam when it is drawn,
 * tapped and handed on.
 */
#include "study/TeacherExamListScreen.h"

#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "study/ExamRequests.h"
#include "study/ExamResultsCell.h"
#include "study/ExamStatisticsScreen.h"
#include "ui/ListScreenKit.h"
#include "ui/UiPictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>

namespace
{
const QString kCell = QStringLiteral("examResultPublishCell");
}

TeacherExamListScreen::TeacherExamListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("ExamResultsViewController"));
    setTitle(QStringLiteral("查看成绩"));
    addSegue(QStringLiteral("gotoTeacherGradeStatisticsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("TeacherGradeStatisticsViewController")});
}

// Null until viewDidLoad has made the kit.
TableView* TeacherExamListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

bool TeacherExamListScreen::isEmptyShown() const
{
    return m_kit && m_kit->isEmptyShown();
}

void TeacherExamListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_kit = new ListScreenKit(this, this, this);
    // The 54 px at the top hold the search field: 10 above it, its height of 34 and 10 below.
    m_kit->layout()->setContentsMargins(0, 54, 0, 0);
    m_searchBar = new QLineEdit(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholderText(QStringLiteral("搜索考试名称"));
    m_searchBar->setGeometry(10, 10, 355, 34);
    auto* icon = new QLabel;
    icon->setPixmap(namedOrDrawnPlate(QStringLiteral("examResults_searchBtn_bg"), {18, 18},
                                      QColor(189, 189, 189)));
    icon->setFixedSize(30, 30);
    icon->setContentsMargins(6, 6, 6, 6);
    m_searchBar->addAction(QIcon(icon->pixmap()), QLineEdit::LeadingPosition);
    // The label has no parent, so nothing else would free it; the icon holds its own reference to
    // the pixmap.
    delete icon;
    connect(m_searchBar, &QLineEdit::textChanged, this, [this] { changeSearchText(); });
    m_kit->tableView()->registerCell(kCell, [] { return new ExamResultsCell(kCell); });
    // Moving the list puts the keyboard away.
    connect(m_kit->tableView(), &TableView::didScroll, this, [this] { endEditing(); });

    const auto identity = BaseUser::shareInstance().userIdentity();
    ExamRequests::requestExamResultsWithUserIdentity(
        this, identity, 0, QStringLiteral("3000-01-01"), 0, 65535,
        [this](const Result<QList<ExamEntryModel>>& exams) {
            // A reply without a value counts as an empty list, so a failed request shows the
            // no-data picture too.
            m_dataSource = exams.value.value_or(QList<ExamEntryModel>());
            m_kit->reloadData();
            m_kit->showEmpty(m_dataSource.isEmpty());
        });
}

void TeacherExamListScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the field.
    if (m_searchBar) {
        m_searchBar->setGeometry(10, 10, width() - 20, 34);
    }
}

// Builds a regular expression one character at a time. Everything but the two wildcards is
// escaped, so a typed dot or bracket stands for itself: "a*b" becomes ".*a.*b.*" and matches
// "xa1bz", while "6.1" does not match "621".
bool TeacherExamListScreen::nameMatches(const QString& name, const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('*')) {
            pattern += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            pattern += QLatin1Char('.');
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral(".*") + pattern + QStringLiteral(".*")),
        QRegularExpression::DotMatchesEverythingOption);
    return re.match(name).hasMatch();
}

void TeacherExamListScreen::changeSearchText()
{
    const QString text = m_searchBar->text();
    if (text.isEmpty()) {
        // The old results may stay, since shown() ignores them while this is false.
        m_isSearching = false;
    } else {
        m_searchResultArr.clear();
        for (const ExamEntryModel& exam : m_dataSource) {
            if (nameMatches(exam.name, text)) {
                m_searchResultArr.append(exam);
            }
        }
        m_isSearching = true;
    }
    m_kit->reloadData();
    // The no-data picture follows the full list, not the search results.
    m_kit->showEmpty(m_dataSource.isEmpty());
}

// Returns a reference to a member, so it must not be kept across a new search or reply.
const QList<ExamEntryModel>& TeacherExamListScreen::shown() const
{
    return m_isSearching ? m_searchResultArr : m_dataSource;
}

int TeacherExamListScreen::numberOfRows(TableView*, int)
{
    return int(shown().size());
}

TableViewCell* TeacherExamListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // The cast relies on viewDidLoad having registered kCell with a factory that makes this type.
    auto* cell = static_cast<ExamResultsCell*>(tableView->dequeueReusableCell(kCell));
    cell->setGradeModel(shown().value(indexPath.row));
    return cell;
}

int TeacherExamListScreen::heightForRow(TableView*, const IndexPath&)
{
    return 66;
}

void TeacherExamListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // The row opens its figures and shows unselected on the way back, as every list does.
    tableView->deselectRow(indexPath, false);
    if (indexPath.row >= 0 && indexPath.row < shown().size()) {
        // The row number travels as the segue's sender, and prepareForSegue turns it back into an
        // exam.
        performSegue(QStringLiteral("gotoTeacherGradeStatisticsVC"), indexPath.row);
    }
}

void TeacherExamListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (auto* statistics = qobject_cast<ExamStatisticsScreen*>(segue.destination)) {
        statistics->setGradeModel(shown().value(sender.toInt()));
    }
}
