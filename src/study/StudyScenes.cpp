#include "study/StudyScenes.h"

#include "platform/Storyboard.h"
#include "study/CGExamWebDetailViewController.h"
#include "study/ChartViewController.h"
#include "study/ExamResultsViewController.h"
#include "study/GradeDetailViewController.h"
#include "study/ParentGetStudentExamListViewController.h"
#include "study/TeacherGradeStatisticsMultiClassViewController.h"
#include "study/TeacherGradeStatisticsViewController.h"
#include "study/TimetableViewController.h"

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
}
