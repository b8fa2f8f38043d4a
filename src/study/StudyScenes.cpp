#include "study/StudyScenes.h"

#include "messages/ComposeKinds.h"
#include "platform/Storyboard.h"
#include "study/CGExamWebDetailViewController.h"
#include "study/CGHomeworkFiltrateViewController.h"
#include "study/CGHomeworkNetwork.h"
#include "study/CGHomeworkViewController.h"
#include "study/ChartViewController.h"
#include "study/ExamResultsViewController.h"
#include "study/GradeDetailViewController.h"
#include "study/HomeworkDetailsVC.h"
#include "study/HomeworkViewController.h"
#include "study/Homework_Teacher_MainVC.h"
#include "study/ParentGetStudentExamListViewController.h"
#include "study/PublishHomework_Main_VC.h"
#include "study/TeacherGradeStatisticsMultiClassViewController.h"
#include "study/TeacherGradeStatisticsViewController.h"
#include "study/TimetableViewController.h"

namespace
{

// The compose screen sits below this feature; its homework kind loads and sends through the
// homework request builder.
void registerHomeworkKind()
{
    ComposeKinds::setLoad(QStringLiteral("homework"), [](QObject* owner, const QString& id,
                                                         ComposeKinds::Loaded loaded) {
        CGHomeworkNetwork::homework_networkWithHomeworkDetailsByHomeworkID(
            owner, id, [loaded](bool ok, const std::shared_ptr<CGHomeworkModel>& m) {
                if (!ok || !m) {
                    loaded(false, {});
                    return;
                }
                loaded(true, {{QStringLiteral("obj_type"), m->obj_type},
                              {QStringLiteral("class_ids"), m->class_ids},
                              {QStringLiteral("study_ids"), m->study_ids},
                              {QStringLiteral("study_names"), m->study_names},
                              {QStringLiteral("mes"), m->mes},
                              {QStringLiteral("title"), m->title},
                              {QStringLiteral("context"), m->context},
                              {QStringLiteral("mes_pic"), m->mes_pic}});
            });
    });
    ComposeKinds::setWrite(
        QStringLiteral("homework"), [](QObject* owner, const ComposeDraft& d, WriteBlock done) {
            QString classIds = d.classIds;
            while (classIds.endsWith(QLatin1Char(','))) {
                classIds.chop(1);
            }
            CGHomeworkNetwork::homework_netWorkWithPublishHomeworkBy_isModifyHomework(
                owner, d.modify, d.id, d.text, classIds, d.groupIds, d.sms, d.planTime,
                d.pictures.urlText(), std::move(done));
        });
}

} // namespace

void registerStudyScenes(ExamWebPages::WebViewSource webViews)
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("ExamResultsViewController"),
                              [] { return new ExamResultsViewController; });
    Storyboard::registerScene(main, QStringLiteral("TeacherGradeStatisticsViewController"),
                              [] { return new TeacherGradeStatisticsViewController; });
    Storyboard::registerScene(main,
                              QStringLiteral("TeacherGradeStatisticsMultiClassViewController"),
                              [] { return new TeacherGradeStatisticsMultiClassViewController; });
    Storyboard::registerScene(main, QStringLiteral("gradeDetailVC"),
                              [] { return new GradeDetailViewController; });
    Storyboard::registerScene(main, QStringLiteral("ParentGetStudentExamListViewController"),
                              [] { return new ParentGetStudentExamListViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGExamWebDetailViewController"),
                              [webViews] { return new CGExamWebDetailViewController(webViews); });
    Storyboard::registerScene(main, QStringLiteral("ChartViewController"),
                              [webViews] { return new ChartViewController(webViews); });
    Storyboard::registerScene(QStringLiteral("Timetable"),
                              QStringLiteral("TimetableViewController"),
                              [] { return new TimetableViewController; });
    Storyboard::registerScene(CGHomeworkViewController::storyboardName(),
                              CGHomeworkViewController::identifier(),
                              [] { return new CGHomeworkViewController(); });
    Storyboard::registerScene(CGHomeworkViewController::storyboardName(),
                              QStringLiteral("CGHomeworkFiltrateViewController"),
                              [] { return new CGHomeworkFiltrateViewController(); });
    Storyboard::registerScene(HomeworkDetailsVC::storyboardName(), HomeworkDetailsVC::identifier(),
                              [] { return new HomeworkDetailsVC(); });
    Storyboard::registerScene(HomeworkViewController::storyboardName(),
                              HomeworkViewController::identifier(),
                              [] { return new HomeworkViewController(); });
    Storyboard::registerScene(Homework_Teacher_MainVC::storyboardName(),
                              Homework_Teacher_MainVC::identifier(),
                              [] { return new Homework_Teacher_MainVC(); });
    Storyboard::registerScene(PublishHomework_Main_VC::storyboardName(),
                              PublishHomework_Main_VC::identifier(),
                              [] { return new PublishHomework_Main_VC(); });
    registerHomeworkKind();
}
