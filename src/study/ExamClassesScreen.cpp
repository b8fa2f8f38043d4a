/*
 * Lists the classes of one exam and opens the chart page of the class that is tapped. viewDidLoad
 * builds the table and calls setupDataSource, which copies the entries of m_gradeStatisticsArray
 * into m_dataSource and reloads. A tap sends the row number through performSegue as the sender,
 * and prepareForSegue turns that number back into the class's statistics for the destination.
 */
#include "study/ExamClassesScreen.h"

#include "platform/StoryboardSegue.h"
#include "study/ExamChartFirstPageScreen.h"
#include "study/GradeChooseClassCell.h"
#include "ui/ListScreenKit.h"

namespace
{
const QString kCell = QStringLiteral("gradeChooseClassCell");
}

ExamClassesScreen::ExamClassesScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("TeacherGradeStatisticsMultiClassViewController"));
    setTitle(QStringLiteral("成绩统计"));
    addSegue(QStringLiteral("gotoWebVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGExamWebDetailViewController")});
}

TableView* ExamClassesScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void ExamClassesScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_kit = new ListScreenKit(this, this, this);
    // cellForRow casts the dequeued cell with static_cast, so the factory registered under kCell
    // has to keep making GradeChooseClassCell.
    m_kit->tableView()->registerCell(kCell, [] { return new GradeChooseClassCell; });
    setupDataSource();
}

void ExamClassesScreen::setupDataSource()
{
    // Before viewDidLoad there is no kit and only the copy is made; viewDidLoad calls this again
    // and the rows appear then.
    m_dataSource = m_gradeStatisticsArray.examTeacherAskForStatisticsInfoEntityResult;
    if (m_kit) {
        m_kit->reloadData();
    }
}

int ExamClassesScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* ExamClassesScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<GradeChooseClassCell*>(tableView->dequeueReusableCell(kCell));
    cell->setTeacherGradeStatisticsModel(m_dataSource.value(indexPath.row));
    cell->classLbl()->setText(m_gradeStatisticsArray.classLabel(indexPath.row));
    return cell;
}

int ExamClassesScreen::heightForRow(TableView*, const IndexPath&)
{
    return 40;
}

void ExamClassesScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // The row opens its chart and shows unselected on the way back, as every list does.
    tableView->deselectRow(indexPath, false);
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size()) {
        performSegue(QStringLiteral("gotoWebVC"), indexPath.row);
    }
}

void ExamClassesScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    // Another kind of destination makes the cast null and gets nothing. The sender is the row that
    // didSelectRow has checked against m_dataSource.
    if (auto* page = qobject_cast<ExamChartFirstPageScreen*>(segue.destination)) {
        page->setTeacherGreadeStatistics(
            m_gradeStatisticsArray.examTeacherAskForStatisticsInfoEntityResult.value(
                sender.toInt()));
        page->setType(0);
    }
}
