/*
 * Fills a table with exams from one request and passes the tapped one to the next page.
 * viewDidLoad builds the list kit, whose first-page callback runs requsetData; the reply replaces
 * m_dataSource, which the row methods then read. A tap sends only the row number through the
 * segue, and prepareForSegue looks the exam up again in the same list.
 */
#include "study/ParentExamListScreen.h"

#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "study/ExamChartFirstPageScreen.h"
#include "study/ExamRequests.h"
#include "study/ExamResultsCell.h"
#include "ui/ListScreenKit.h"

namespace
{
const QString kCell = QStringLiteral("studentExamCell");
}

ParentExamListScreen::ParentExamListScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("ParentGetStudentExamListViewController"));
    setTitle(QStringLiteral("查看成绩"));
    addSegue(QStringLiteral("gotoWebVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGExamWebDetailViewController")});
}

TableView* ParentExamListScreen::tableView() const
{
    // The kit is created in viewDidLoad, so before that there is no table, and the two state
    // queries below answer false.
    return m_kit ? m_kit->tableView() : nullptr;
}

bool ParentExamListScreen::isEmptyShown() const
{
    return m_kit && m_kit->isEmptyShown();
}

bool ParentExamListScreen::isLoading() const
{
    return m_kit && m_kit->isLoading();
}

void ParentExamListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_kit = new ListScreenKit(this, this, this);
    // cellForRow casts what it dequeues under this identifier without a check, so the type made
    // here and the type cast to there must stay the same.
    m_kit->tableView()->registerCell(kCell, [] { return new ParentExamCell; });
    // Moving the list puts the keyboard away.
    connect(m_kit->tableView(), &TableView::didScroll, this, [this] { endEditing(); });
    // Set before beginRefreshing, so that a refresh started there already has its loader.
    m_kit->setLoadFirstPage([this] { requsetData(); });
    m_kit->beginRefreshing();
}

void ParentExamListScreen::requsetData()
{
    ExamRequests::requestParentGetStudentExamListWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(),
        [this](const Result<ParentExamListModel>& result) {
            // A failed request (already alerted) empties the list; pulling asks anew.
            m_examListModel = result.value.value_or(ParentExamListModel());
            // A reply without the list and a failed request end alike, with zero rows.
            m_dataSource =
                m_examListModel.examParentGetListEntityResult.value_or(QList<ParentExamModel>());
            m_kit->endLoading(false);
            m_kit->reloadData();
        });
}

int ParentExamListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* ParentExamListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<ParentExamCell*>(tableView->dequeueReusableCell(kCell));
    // value() gives a default exam for a row outside the list, where at() would assert.
    cell->setModel(m_dataSource.value(indexPath.row));
    return cell;
}

int ParentExamListScreen::heightForRow(TableView*, const IndexPath&)
{
    return 66;
}

void ParentExamListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // The row opens its chart and shows unselected on the way back, as every list does.
    tableView->deselectRow(indexPath, false);
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        // The row number travels as the segue's sender and comes back as sender.toInt() in
        // prepareForSegue.
        performSegue(QStringLiteral("gotoWebVC"), indexPath.row);
    }
}

void ParentExamListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    // A destination of another type is left as it is, since the cast then gives null.
    if (auto* page = qobject_cast<ExamChartFirstPageScreen*>(segue.destination)) {
        page->setType(1);
        page->setParentGetStudentExamModel(m_dataSource.value(sender.toInt()));
    }
}
