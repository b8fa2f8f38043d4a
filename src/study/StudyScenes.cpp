#include "study/StudyScenes.h"

#include "messages/ComposeKinds.h"
#include "platform/Storyboard.h"
#include "session/AllClassesText.h"
#include "study/ClassHubScreen.h"
#include "study/ExamChartFirstPageScreen.h"
#include "study/ExamClassesScreen.h"
#include "study/ExamResultsTableScreen.h"
#include "study/ExamStatisticsScreen.h"
#include "study/HomeworkDayScreen.h"
#include "study/HomeworkDetailScreen.h"
#include "study/HomeworkFilterScreen.h"
#include "study/HomeworkListScreen.h"
#include "study/HomeworkPublishScreen.h"
#include "study/HomeworkRequests.h"
#include "study/ParentExamListScreen.h"
#include "study/ScoreTrendScreen.h"
#include "study/TeacherExamListScreen.h"
#include "study/TimetableScreen.h"
#include "write/ReadBacks.h"

#include <QPointer>
#include <memory>

namespace
{

QString chopCommas(QString text)
{
    while (text.endsWith(QLatin1Char(','))) {
        text.chop(1);
    }
    return text;
}

// The compose screen's homework goes to explicit classes: the class chooser's " " (every class
// the teacher may use) is no class id the service takes, so it becomes the teacher's ids here,
// on the way out, and the screen keeps the teacher's choice as it was for another try.
void writeComposedHomework(QObject* owner, const ComposeDraft& d, WriteBlock done)
{
    QPointer<QObject> guard(owner);
    const QString failed =
        d.modify ? QStringLiteral("作业修改失败") : QStringLiteral("作业布置失败");
    // Answered at once, within the compose screen's send: the press waited for the classes
    // (AllClassesText::whenIdsAtHand).
    auto withinSend = std::make_shared<bool>(true);
    AllClassesText::explicitIds(
        d.classIds,
        [guard, d, done, withinSend, failed](const QString& ids) {
            if (!guard) {
                return;
            }
            if (!*withinSend) {
                // The classes were gone by the time the write went (the session changed):
                // sent now, the homework would go outside the write that stands for it, which
                // the same homework pressed again waits for. Nothing went.
                done(WriteResult::refused(failed));
                return;
            }
            HomeworkRequests::homework_netWorkWithPublishHomeworkBy_isModifyHomework(
                guard, d.modify, d.id, d.text, chopCommas(ids), d.groupIds, d.sms, d.planTime,
                d.pictures.urlText(), done);
        },
        [guard, done, failed](const Error&) {
            // Nothing was sent: the request layer has told why.
            if (guard) {
                done(WriteResult::refused(failed));
            }
        });
    *withinSend = false;
}

// What the compose screen's new homework asks the service to hold, in the terms the day
// screen's publisher gives the same homework: one homework, whichever of them asks.
QString composedHomeworkRecord(const ComposeDraft& d)
{
    return HomeworkRequests::recordOf(
        HomeworkRequests::publishContext(d.modify, d.id, d.text, d.classIds, d.groupIds, d.sms,
                                         d.planTime, d.pictures.urlText()),
        d.publishedNow ? RecordSearch::Planned::Now : RecordSearch::Planned::Chosen);
}

// A homework's change ("homework:<id>", from the compose screen or the day's publisher) is read
// back by the journal: what a change asked (5/4) against what the homework's read (5/7) shows.
void registerHomeworkReadBack()
{
    ReadBacks::add(
        {QStringLiteral("homework:*"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             const std::optional<QVariantMap> change = ReadBacks::lastContext(requests, 5, 4);
             return change ? HomeworkRequests::heldOf(*change) : QString();
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             HomeworkRequests::readHeld(parts.value(1), std::move(answer));
         }});
}

// The compose screen sits below this feature; its homework kind loads and sends through the
// homework request builder.
void registerHomeworkKind()
{
    ComposeKinds::setLoad(QStringLiteral("homework"), [](QObject* owner, const QString& id,
                                                         ComposeKinds::Loaded loaded) {
        HomeworkRequests::homework_networkWithHomeworkDetailsByHomeworkID(
            owner, id, [loaded](bool ok, const std::shared_ptr<HomeworkRowModel>& m) {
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
                              {QStringLiteral("mes_pic"), m->mes_pic},
                              {QStringLiteral("plan_time"), m->plan_time}});
            });
    });
    ComposeKinds::setWrite(QStringLiteral("homework"), &writeComposedHomework);
    // A new homework is among the teacher's homework of its day, under its text, time, classes
    // and subjects.
    ComposeKinds::setFind(
        QStringLiteral("homework"),
        [](QObject* owner, const ComposeDraft& d, const QDateTime& since,
           std::function<void(WriteFlow::Found)> answer) {
            // Published now, its moment was another press's: it is looked for among the homework
            // planned since the first send the press may repeat.
            HomeworkRequests::findPublished(owner, d.text, d.classIds, d.groupIds, d.planTime,
                                            d.publishedNow ? RecordSearch::Planned::Now
                                                           : RecordSearch::Planned::Chosen,
                                            since, std::move(answer));
        },
        QStringLiteral("作业布置成功"));
    ComposeKinds::setMadeId(QStringLiteral("homework"), &HomeworkRequests::findMade);
    ComposeKinds::setRecord(QStringLiteral("homework"), &composedHomeworkRecord);
}

} // namespace

void registerStudyScenes(ExamWebPages::WebViewSource webViews)
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("ExamResultsViewController"),
                              [] { return new TeacherExamListScreen; });
    Storyboard::registerScene(main, QStringLiteral("TeacherGradeStatisticsViewController"),
                              [] { return new ExamStatisticsScreen; });
    Storyboard::registerScene(main,
                              QStringLiteral("TeacherGradeStatisticsMultiClassViewController"),
                              [] { return new ExamClassesScreen; });
    Storyboard::registerScene(main, QStringLiteral("gradeDetailVC"),
                              [] { return new ExamResultsTableScreen; });
    Storyboard::registerScene(main, QStringLiteral("ParentGetStudentExamListViewController"),
                              [] { return new ParentExamListScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGExamWebDetailViewController"),
                              [webViews] { return new ExamChartFirstPageScreen(webViews); });
    Storyboard::registerScene(main, QStringLiteral("ChartViewController"),
                              [webViews] { return new ScoreTrendScreen(webViews); });
    Storyboard::registerScene(QStringLiteral("Timetable"),
                              QStringLiteral("TimetableViewController"),
                              [] { return new TimetableScreen; });
    Storyboard::registerScene(HomeworkListScreen::storyboardName(),
                              HomeworkListScreen::identifier(),
                              [] { return new HomeworkListScreen(); });
    Storyboard::registerScene(HomeworkListScreen::storyboardName(),
                              QStringLiteral("CGHomeworkFiltrateViewController"),
                              [] { return new HomeworkFilterScreen(); });
    Storyboard::registerScene(HomeworkDetailScreen::storyboardName(),
                              HomeworkDetailScreen::identifier(),
                              [] { return new HomeworkDetailScreen(); });
    Storyboard::registerScene(HomeworkDayScreen::storyboardName(), HomeworkDayScreen::identifier(),
                              [] { return new HomeworkDayScreen(); });
    Storyboard::registerScene(ClassHubScreen::storyboardName(), ClassHubScreen::identifier(),
                              [] { return new ClassHubScreen(); });
    Storyboard::registerScene(HomeworkPublishScreen::storyboardName(),
                              HomeworkPublishScreen::identifier(),
                              [] { return new HomeworkPublishScreen(); });
    registerHomeworkKind();
    registerHomeworkReadBack();
}
