/*
 * Gathers one exam's per-class statistics and shows them as twelve tiles. viewDidLoad builds the
 * empty page and sends the request; the reply is stored in m_gradeStatisticsArray, summed by
 * statisticsTexts and put into the grid by showStatistics. The same reply sets m_statisticsType,
 * which later decides where the detail button leads. The button and prepareForSegue both read the
 * stored reply, so neither goes on without one.
 */
#include "study/ExamStatisticsScreen.h"

#include "platform/Button.h"
#include "platform/StoryboardSegue.h"
#include "session/BaseUser.h"
#include "study/ExamChartFirstPageScreen.h"
#include "study/ExamClassesScreen.h"
#include "study/ExamRequests.h"
#include "study/StudyLog.h"
#include "study/TeacherStatisticsCell.h"
#include "ui/BlueButton.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <cmath>

ExamStatisticsScreen::ExamStatisticsScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("TeacherGradeStatisticsViewController"));
    setTitle(QStringLiteral("成绩统计"));
    // The identifiers must match the strings checkDetailInfoBtnClicked passes to performSegue.
    addSegue(QStringLiteral("gotoGradeChooseMultiClassiVC"),
             Segue{QStringLiteral("Main"),
                   QStringLiteral("TeacherGradeStatisticsMultiClassViewController")});
    addSegue(QStringLiteral("gotoWebVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("CGExamWebDetailViewController")});
}

// The order is shared with statisticsTexts: a title and its figure are paired by index alone, and
// neighbours share a row of the two-column grid.
QStringList ExamStatisticsScreen::titleArr()
{
    return {
        QStringLiteral("应参考人数"), QStringLiteral("及格人数"), QStringLiteral("实际参考人数"),
        QStringLiteral("及格率"),     QStringLiteral("缺考人数"), QStringLiteral("不及格人数"),
        QStringLiteral("满分人数"),   QStringLiteral("不及格率"), QStringLiteral("0分人数"),
        QStringLiteral("平均分"),     QStringLiteral("最高分"),   QStringLiteral("最低分")};
}

QStringList ExamStatisticsScreen::statisticsTexts(const QList<TeacherGradeStatistics>& classes)
{
    qint64 total = 0, real = 0, fail = 0, full = 0, zero = 0, absent = 0;
    std::optional<double> max, min;
    float weighted = 0; // the running sum is single precision, each product double
    for (const TeacherGradeStatistics& c : classes) {
        using SaturatingCount::plus;
        total = plus(total, c.totalPersonNum.toLongLong());
        real = plus(real, c.realPersonNum.toLongLong());
        fail = plus(fail, c.fail.toLongLong());
        full = plus(full, c.fullScorePersonNum.toLongLong());
        zero = plus(zero, c.zeroScorePersonNum.toLongLong());
        absent = plus(absent, c.absentPersonNum());
        // A class without a highest score is skipped, and the first valid one is taken whatever
        // its value.
        if (c.maxScore.isValid() && (!max || c.maxScore.toDouble() > *max)) {
            max = c.maxScore.toDouble();
        }
        // The validity check matters most here: a missing score converts to 0 and would otherwise
        // win as the lowest.
        if (c.minScore.isValid() && (!min || c.minScore.toDouble() < *min)) {
            min = c.minScore.toDouble();
        }
        // Each average is weighted by the students who sat the exam. Averages of 80 for 40
        // students and 70 for 10 give 3900 / 50 = 78, where a plain mean of the two would say 75.
        weighted += float(c.averageScore.toDouble() * c.realPersonNum.toDouble());
    }
    // With nobody at the exam the average and both rates are set to 0, which avoids dividing by
    // zero.
    const float average = real == 0 ? 0.0f : weighted / float(real);
    // Passes are not read from the reply but are what remains of those who sat: 50 sitting and 5
    // failing give 45 passes, a pass rate of 90.00% and a fail rate of 10.00%.
    const qint64 passed = SaturatingCount::minus(real, fail);
    const float passRate = real == 0 ? 0.0f : float(passed) / float(real);
    const float failRate = real == 0 ? 0.0f : float(fail) / float(real);
    auto count = [](qint64 n) { return QStringLiteral("%1  ").arg(n); };
    auto rate = [](float r) { return QString::asprintf("%.2f%%  ", double(r) * 100); };
    // Scores keep their tenth, as the ranking shows them: a highest score of 97.5 is not 97.
    auto score = [](double s) { return QString::asprintf("%.1f  ", std::isfinite(s) ? s : 0.0); };
    // Keep this list in step with titleArr; a figure moved here alone would appear under another
    // title.
    return {count(total),
            count(passed),
            count(real),
            rate(passRate),
            count(absent),
            count(fail),
            count(full),
            rate(failRate),
            count(zero),
            score(double(average)),
            score(max.value_or(0)),
            score(min.value_or(0))};
}

void ExamStatisticsScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setStyleSheet(QStringLiteral("ExamStatisticsScreen { background: rgb(243,243,243); }"));
    // A plain QWidget subclass paints its style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 16);
    m_examNameLbl = new QLabel(this);
    m_examNameLbl->setObjectName(QStringLiteral("examNameLbl"));
    m_examNameLbl->setAlignment(Qt::AlignCenter);
    QFont font = m_examNameLbl->font();
    font.setPointSize(Theme::kFontTitle);
    font.setBold(true);
    m_examNameLbl->setFont(font);
    layout->addWidget(m_examNameLbl);
    auto* collection = new QWidget(this);
    collection->setObjectName(QStringLiteral("collectionView"));
    m_grid = new QGridLayout(collection);
    m_grid->setSpacing(2);
    m_grid->setContentsMargins(0, 5, 0, 5);
    layout->addWidget(collection, 1);
    auto* detail = new BlueButton(this);
    detail->awakeFromNib();
    detail->setObjectName(QStringLiteral("checkDetailInfoBtn"));
    detail->setTitle(QStringLiteral("查看详情"));
    detail->setTitleColor(Qt::white);
    detail->setFixedHeight(Theme::kFooterButtonHeight);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(detail);
    layout->addLayout(row);
    connect(detail, &Button::clicked, this, [this] { checkDetailInfoBtnClicked(); });

    // A non-empty userinfo takes precedence over setGradeModel: the whole model is replaced by one
    // that carries just the exam's id.
    if (!userinfo().isEmpty()) {
        ExamEntryModel fromPush;
        fromPush.exam_id = ReplyValue::numberFrom(userinfo().value(QStringLiteral("original_id")));
        LPLOG(lcStudy) << "TeacherGradeStatisticsVC:" << fromPush.exam_id.toString();
        m_gradeModel = fromPush;
    }
    ExamRequests::requestGradeStatisticsWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(), 0, m_gradeModel, 0, 100,
        [this](const Result<TeacherGradeStatisticsArrayModel>& result) {
            // On failure the stored reply stays unset and no tiles are made, so the detail button
            // answers with its refresh message.
            if (!result.value) {
                return;
            }
            // Stored before anything else, because classes below refers into the member and
            // classLabel is asked of it.
            m_gradeStatisticsArray = result.value;
            const auto& classes =
                m_gradeStatisticsArray->examTeacherAskForStatisticsInfoEntityResult;
            // None or one class counts as the single form; with none the name label is left as it
            // is.
            if (classes.size() < 2) {
                m_statisticsType = 0;
                if (!classes.isEmpty()) {
                    m_examNameLbl->setText(classes.first().exam_name +
                                           m_gradeStatisticsArray->classLabel(0));
                }
            } else {
                m_statisticsType = 1;
                // The first arg call fills %1 and %2 together, which leaves %3 for the class
                // count.
                m_examNameLbl->setText(
                    QStringLiteral("%1%2等%3个班")
                        .arg(classes.first().exam_name, m_gradeStatisticsArray->classLabel(0))
                        .arg(classes.size()));
            }
            showStatistics(statisticsTexts(classes));
        });
}

// Tiles are created as they are first needed and reused on later calls, which change just their
// texts.
void ExamStatisticsScreen::showStatistics(const QStringList& texts)
{
    const QStringList titles = titleArr();
    for (int i = 0; i < texts.size(); ++i) {
        if (i >= m_tiles.size()) {
            auto* tile = new TeacherStatisticsCell;
            // Two tiles to a row: index 5 lands in row 2, column 1, both counted from 0.
            m_grid->addWidget(tile, i / 2, i % 2);
            m_tiles.append(tile);
        }
        m_tiles[i]->statisticsTitleLbl()->setText(titles.value(i));
        m_tiles[i]->setNumber(texts[i]);
    }
}

void ExamStatisticsScreen::checkDetailInfoBtnClicked()
{
    // This check must precede the next one, which dereferences the optional.
    if (!m_gradeStatisticsArray) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请重新刷新数据"));
        return;
    }
    // An exam nobody's class sat has no class page to show.
    if (m_gradeStatisticsArray->examTeacherAskForStatisticsInfoEntityResult.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂无班级成绩"));
        return;
    }
    // Several classes go through the chooser first; a single class opens its chart page directly.
    performSegue(m_statisticsType == 1 ? QStringLiteral("gotoGradeChooseMultiClassiVC")
                                       : QStringLiteral("gotoWebVC"));
}

void ExamStatisticsScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    if (!m_gradeStatisticsArray) {
        return;
    }
    // The destination's type, not the segue's identifier, decides what is handed over: the chooser
    // gets all classes, the chart page just the first.
    if (auto* chooser = qobject_cast<ExamClassesScreen*>(segue.destination)) {
        chooser->setGradeStatisticsArray(*m_gradeStatisticsArray);
        chooser->setStatisticsType(1);
    } else if (auto* page = qobject_cast<ExamChartFirstPageScreen*>(segue.destination)) {
        page->setType(0);
        page->setTeacherGreadeStatistics(
            m_gradeStatisticsArray->examTeacherAskForStatisticsInfoEntityResult.value(0));
    }
}
