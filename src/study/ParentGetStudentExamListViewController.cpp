/*
 * Shows the exams of the current identity as table rows and opens a detail page for the one
 * tapped. Loading is driven by the list kit: beginRefreshing comes last in viewDidLoad, after the
 * cell type and the loader are registered. Every reply overwrites m_dataSource as a whole, and the
 * row count, the cells and the segue all read from that one list.
 */
#include "study/ParentGetStudentExamListViewController.h"

#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "study/CGExamWebDetailViewController.h"
#include "study/ExamResultsCell.h"
#include "study/ExamResultsConnector.h"
#include "ui/ListScreenKit.h"

namespace
{
const QString kCell = QStringLiteral("studentExamCell");
}

ParentGetStudentExamListViewController::ParentGetStudentExamListViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("ParentGetStudentExamListViewController"));
    setTitle(QStringLiteral("查看成绩"));
    addSegue(QStringLiteral("gotoWebVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGExamWebDetailViewController")});
}

TableView* ParentGetStudentExamListViewController::tableView() const
{
    // No table exists before viewDidLoad makes the kit, so callers must be ready for null.
    return m_kit ? m_kit->tableView() : nullptr;
}

bool ParentGetStudentExamListViewController::isEmptyShown() const
{
    return m_kit && m_kit->isEmptyShown();
}

bool ParentGetStudentExamListViewController::isLoading() const
{
    return m_kit && m_kit->isLoading();
}

void ParentGetStudentExamListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Made after the base class has loaded and before anything below, since all the remaining
    // setup goes through it.
    m_kit = new ListScreenKit(this, this, this);
    // The factory's type is what the static_cast in cellForRow relies on; change both together.
    m_kit->tableView()->registerCell(kCell, [] { return new ParentGetStudentExamListCell; });
    // Moving the list puts the keyboard away.
    connect(m_kit->tableView(), &TableView::didScroll, this, [this] { endEditing(); });
    m_kit->setLoadFirstPage([this] { requsetData(); });
    m_kit->beginRefreshing();
}

void ParentGetStudentExamListViewController::requsetData()
{
    ExamResultsConnector::requestParentGetStudentExamListWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(),
        [this](const Result<ParentGetStudentExamListModel>& result) {
            // A failed request (already alerted) empties the list; pulling asks anew.
            m_examListModel = result.value.value_or(ParentGetStudentExamListModel());
            // The inner optional is unwrapped to an empty list, so numberOfRows and the rest need
            // no test for a missing one.
            m_dataSource = m_examListModel.examParentGetListEntityResult.value_or(
                QList<ParentGetStudentExamModel>());
            m_kit->endLoading(false);
            // Called once m_dataSource holds the new rows, because the table asks this class for
            // its count and cells.
            m_kit->reloadData();
        });
}

int ParentGetStudentExamListViewController::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* ParentGetStudentExamListViewController::cellForRow(TableView* tableView,
                                                                  const IndexPath& indexPath)
{
    auto* cell = static_cast<ParentGetStudentExamListCell*>(tableView->dequeueReusableCell(kCell));
    // An index past the end yields a default-built exam instead of an assertion.
    cell->setModel(m_dataSource.value(indexPath.row));
    return cell;
}

int ParentGetStudentExamListViewController::heightForRow(TableView*, const IndexPath&)
{
    return 66;
}

void ParentGetStudentExamListViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // The row is tested against the present list, which may have been replaced since the table was
    // drawn. With three exams, rows 0 to 2 pass and row 3 opens nothing.
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        performSegue(QStringLiteral("gotoWebVC"), indexPath.row);
    }
}

void ParentGetStudentExamListViewController::prepareForSegue(StoryboardSegue& segue,
                                                             const QVariant& sender)
{
    if (auto* page = qobject_cast<CGExamWebDetailViewController*>(segue.destination)) {
        page->setType(1);
        // The exam is looked up by the row that didSelectRow sent, so the list must not change
        // between the two calls. The page receives the exam itself and not its position.
        page->setParentGetStudentExamModel(m_dataSource.value(sender.toInt()));
    }
}
