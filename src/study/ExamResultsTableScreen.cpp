/*
 * Shows exam results as a table in one of two forms, chosen by m_detailType: 1 lists the rows of a
 * class, 2 the results of one student with a total row at the end. viewDidLoad builds the table
 * and calls requestData, whose reply fills m_classRows or m_studentRows and reloads. Tapping a
 * class row pushes a second instance of this screen in form 2. A chart button leads through
 * chartBtnClicked and askHistory to the chart page. The setters have to run before viewDidLoad,
 * since the request is made from their values.
 */
#include "study/ExamResultsTableScreen.h"

#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "study/ExamRequests.h"
#include "study/GradeDetailCells.h"
#include "study/ScoreTrendScreen.h"
#include "study/StudyLog.h"
#include "ui/ListScreenKit.h"
#include "uicore/AlertPresenter.h"

#include <QGridLayout>

namespace
{
const QString kClassCell = QStringLiteral("gradeDetailCell");
const QString kStudentCell = QStringLiteral("gradeDetailTeacherClassCell");
const QString kCountCell = QStringLiteral("gradeDetailCountCell");
// Compared with the reply's exam_type_name as a whole string; a different spelling would send the
// row down the single-subject path.
const QString kJointExam = QStringLiteral("统考");
const QString kCombinedSubjects = QStringLiteral("多科目"); // one row over several subjects
// Used both as the height reported to the table and as the size given to each cell before setupUI,
// so the two stay equal.
constexpr int kRowHeight = 44;
} // namespace

ExamResultsTableScreen::ExamResultsTableScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("gradeDetailVC"));
    setTitle(QStringLiteral("成绩统计"));
    addSegue(QStringLiteral("gotoChartVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("ChartViewController")});
}

// Null until viewDidLoad has made the kit.
TableView* ExamResultsTableScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void ExamResultsTableScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
    // The list stands over most of the screen: below its rows it shows the screen's grey.
    setStyleSheet(QStringLiteral("ExamResultsTableScreen, ExamResultsTableScreen TableView { "
                                 "background: rgb(243,243,243); }"));
    m_kit = new ListScreenKit(this, this, this);
    // The top 44 pixels stay free for the exam name label, which resizeEvent places there with the
    // same height.
    m_kit->layout()->setContentsMargins(0, 44, 0, 0);
    m_examNameLbl = new QLabel(this);
    m_examNameLbl->setObjectName(QStringLiteral("examNameLbl"));
    m_examNameLbl->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_examNameLbl->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    m_examNameLbl->setFont(nameFont);
    TableView* table = m_kit->tableView();
    // Each key has to keep its cell class, because cellForRow casts with static_cast according to
    // the key.
    table->registerCell(kClassCell, [] { return new GradeDetailCell; });
    table->registerCell(kStudentCell, [] { return new GradeDetailTeacherClassCell; });
    table->registerCell(kCountCell, [] { return new GradeDetailCountCell; });
    // Moving the list puts the keyboard away.
    connect(table, &TableView::didScroll, this, [this] { endEditing(); });

    const auto identity = BaseUser::shareInstance().userIdentity();
    // A user of type 1 who arrives with userinfo sees a single student's results, whatever form
    // was set before. The exam id then comes from "original_id". This has to precede requestData,
    // which reads both fields.
    if (!userinfo().isEmpty() && identity && identity->user_type().isValid() &&
        identity->user_type().toInt() == 1) {
        m_detailType = 2;
        m_examID = ReplyValue::numberFrom(userinfo().value(QStringLiteral("original_id")));
    }
    requestData();
}

// Values of m_detailType other than 1 and 2 send nothing, and numberOfRows gives 0 for them.
void ExamResultsTableScreen::requestData()
{
    if (m_detailType == 1) {
        // Asks for page 0 with 1000 rows, so the class is expected to fit in one reply.
        ExamRequests::requestClassGradeDetailWithClassID(
            this, m_statistics.class_id, m_statistics.exam_id, 0, 1000, 1000,
            [this](const Result<TeacherCheckGradeDetailModel>& result) {
                const auto model = result.value.value_or(TeacherCheckGradeDetailModel());
                // An empty or failed reply keeps the rows and name already shown; the test also
                // guards first(), which needs a non-empty list.
                if (!model.examTeacherGetDetailEntityResult.isEmpty()) {
                    m_classRows = model.examTeacherGetDetailEntityResult;
                    m_examNameLbl->setText(m_classRows.first().exam_name);
                }
                m_kit->reloadData();
            });
    } else if (m_detailType == 2) {
        const auto identity = BaseUser::shareInstance().userIdentity();
        // The row tapped on the class screen decides the student. Without one it is the identity's
        // uid_child, and without an identity an invalid value, which the request sends as null.
        const QVariant student = m_selectedGradeDetail ? m_selectedGradeDetail->uid
                                 : identity            ? identity->uid_child()
                                                       : QVariant();
        ExamRequests::requestStudentExamDetail(
            this, student, m_examID, [this](const Result<StudentExamDetailModelList>& result) {
                // Unlike the class form, a failed reply clears the rows here, and the total row
                // disappears with them.
                m_modelList = result.value.value_or(StudentExamDetailModelList());
                m_studentRows = m_modelList.examGetStudentExamDetailEntityResult;
                // A name set by the pushing screen wins. Otherwise the label shows the grade and
                // class of the identity, which is then kept in m_examName.
                if (m_examName.isEmpty()) {
                    const auto identity = BaseUser::shareInstance().userIdentity();
                    if (identity) {
                        m_examName =
                            ExamValue::classLabel(identity->grade_name(), identity->class_name());
                    }
                }
                m_examNameLbl->setText(m_examName);
                m_kit->reloadData();
            });
    }
}

void ExamResultsTableScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the label.
    if (m_examNameLbl) {
        m_examNameLbl->setGeometry(0, 0, width(), 44);
    }
}

bool ExamResultsTableScreen::judgeWhetherShowName(int row) const
{
    // The name is shown on one middle row only, the upper one when the count is even: 5 rows give
    // 2, 4 rows give 1, a single row gives 0.
    const qsizetype center = (m_studentRows.size() - 1) / 2;
    LPLOG(lcStudy) << "index " << row << " ----- " << center << " center";
    return row == center;
}

int ExamResultsTableScreen::numberOfRows(TableView*, int)
{
    if (m_detailType == 1) {
        return int(m_classRows.size());
    }
    if (m_detailType == 2) {
        // The extra row is the total. Three results give 4 rows, with row 3 as the total; without
        // results there is no total row either.
        return m_studentRows.isEmpty() ? 0 : int(m_studentRows.size()) + 1;
    }
    return 0;
}

TableViewCell* ExamResultsTableScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    const int width = tableView->viewport()->width();
    // The handler lives in the cells, so it holds a QPointer, which turns null if the screen is
    // destroyed first.
    QPointer<ExamResultsTableScreen> self(this);
    // The tag is read at the moment of the click, so one handler per cell serves whichever row the
    // cell shows by then.
    auto chart = [self](Button* button) {
        if (self) {
            self->chartBtnClicked(button->property("tag").toInt());
        }
    };
    if (m_detailType == 1) {
        auto* cell = static_cast<GradeDetailCell*>(tableView->dequeueReusableCell(kClassCell));
        cell->resize(width, kRowHeight);
        cell->setupUI();
        cell->setStudentGradeDetail(m_classRows.value(row));
        if (row == m_classRows.size() - 1) {
            cell->setLastRowCell();
        }
        // Cells are reused, so a property on the cell records that the handler is already
        // attached. The tag below is set on each pass because a reused cell may now stand for
        // another row.
        if (!cell->property("chartWired").toBool()) {
            cell->addChartBtnTarget(chart);
            cell->setProperty("chartWired", true);
        }
        cell->chartBtn()->setProperty("tag", row);
        return cell;
    }
    // Indexes below the size are results; the one equal to the size falls through to the total row
    // at the end.
    if (row < m_studentRows.size()) {
        auto* cell =
            static_cast<GradeDetailTeacherClassCell*>(tableView->dequeueReusableCell(kStudentCell));
        cell->resize(width, kRowHeight);
        cell->setupUI();
        cell->setModel(m_studentRows[row]);
        cell->whetherShowName(judgeWhetherShowName(row));
        if (row == m_studentRows.size() - 1) {
            cell->setLastRowCell();
        }
        if (!cell->property("chartWired").toBool()) {
            cell->addChartBtnTarget(chart);
            cell->setProperty("chartWired", true);
        }
        cell->chartBtn()->setProperty("tag", row);
        return cell;
    }
    auto* cell = static_cast<GradeDetailCountCell*>(tableView->dequeueReusableCell(kCountCell));
    cell->resize(width, kRowHeight);
    cell->setupUI();
    cell->scoreSumLbl()->setText(
        QStringLiteral("总分：%1").arg(ReplyValue::textFrom(m_modelList.sum_result)));
    cell->rankLbl()->setText(ReplyValue::textFrom(m_modelList.sum_result_rank));
    if (!cell->property("chartWired").toBool()) {
        cell->addChartBtnTarget(chart);
        cell->setProperty("chartWired", true);
    }
    // The total row has no index in m_studentRows, so its button carries a tag of its own, which
    // chartBtnClicked recognises.
    cell->chartBtn()->setProperty("tag", kTotalRowTag);
    return cell;
}

int ExamResultsTableScreen::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

int ExamResultsTableScreen::heightForHeader(TableView*, int)
{
    return 30;
}

// The header is built 30 high to match heightForHeader; changing one means changing the other.
QWidget* ExamResultsTableScreen::viewForHeader(TableView* tableView, int)
{
    return new GradeDetailHeader(QRect(0, 0, tableView->viewport()->width(), 30));
}

void ExamResultsTableScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // A class row opens its pupils and shows unselected on the way back, as every list does.
    tableView->deselectRow(indexPath, false);
    if (m_detailType != 1 || indexPath.row < 0 || indexPath.row >= m_classRows.size()) {
        return;
    }
    auto* student = qobject_cast<ExamResultsTableScreen*>(
        Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("gradeDetailVC")));
    // Without a navigation controller nothing would take over the new screen, so it is deleted
    // here. Deleting a null pointer does nothing.
    if (!student || !navigationController()) {
        delete student;
        return;
    }
    // The exam id and name come from m_statistics, not from the tapped row, which supplies the
    // student. All four values have to be set before the push, so they are there when the new
    // screen makes its request.
    student->setDetailType(2);
    student->setSelectedGradeDetail(m_classRows[indexPath.row]);
    student->setExamID(m_statistics.exam_id);
    student->setExamName(m_statistics.exam_name);
    navigationController()->pushViewController(student, true);
}

void ExamResultsTableScreen::chartBtnClicked(int tag)
{
    const auto alert = [] {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("无该类型成绩统计"));
    };
    // A subject's row: a joint exam's history, none for the combined subjects, else the
    // subject's own history. Class rows and student rows carry the same fields.
    const auto openRow = [&](const auto& row) {
        // The joint exam is tested first, so a row that is both "统考" and "多科目" opens the total
        // scores and does not raise the alert.
        if (row.exam_type_name == kJointExam) {
            askHistory(row.uid, row.study_id, true);
        } else if (row.study_name == kCombinedSubjects) {
            alert();
        } else {
            askHistory(row.uid, row.study_id, false);
        }
    };
    if (m_detailType == 1) {
        // The rows may have been replaced since the button got its tag, so the index is checked
        // again before use.
        if (tag >= 0 && tag < m_classRows.size()) {
            openRow(m_classRows[tag]);
        }
        return;
    }
    if (m_studentRows.isEmpty()) {
        return;
    }
    // The total row has no record of its own, so the first result supplies the uid and the exam
    // type. Study id 0 goes with the request, as no single subject is meant.
    if (tag == kTotalRowTag) {
        const StudentExamDetailModel& first = m_studentRows.first();
        if (first.exam_type_name == kJointExam) {
            askHistory(first.uid, 0, true);
        } else {
            alert();
        }
        return;
    }
    if (tag >= 0 && tag < m_studentRows.size()) {
        openRow(m_studentRows[tag]);
    }
}

void ExamResultsTableScreen::askHistory(const QVariant& uid, const QVariant& studyId,
                                        bool totalScores)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    auto param = ScoreHistoryParamModel::studentAllExamInfoOfOneStudyParamWithUid(
        uid, identity ? identity->school_id() : QVariant(), studyId, m_statisticsType,
        m_detailType);
    // Applied after the param is built, so 0 replaces whatever exam type the builder put in. Which
    // history model comes back still depends on the "ExamType" in the reply, not on this value.
    if (totalScores) {
        param.setExamType(0);
    }
    ExamRequests::requestAllExamInfoWithParam(
        this, param, [this](std::shared_ptr<ExamChartHistory> model, const std::optional<Error>&) {
            // A failed history still opens the page, which then draws no data.
            m_chartText = model ? model->getExamChartInfo() : QString();
            // m_chartText has to be set before this call, because prepareForSegue hands it to the
            // chart page. With no model it is emptied, so the text of an earlier chart is not
            // shown again.
            performSegue(QStringLiteral("gotoChartVC"));
        });
}

void ExamResultsTableScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    // Only a ScoreTrendScreen takes the text; the cast gives null for other destinations and they
    // are left as they are.
    if (auto* chart = qobject_cast<ScoreTrendScreen*>(segue.destination)) {
        chart->setCharInfoStr(m_chartText);
    }
}
