#pragma once
// The exam requests: the exam lists of a teacher or a parent, the statistics of one exam, the
// results table of one class, the results of one student and a student's score history. Each
// block runs once, on the main thread, while owner (if any) lives, with the reply's model (none
// when no reply arrived) and the request layer's error.
#include "net/Reply.h"
#include "session/UserIdentity.h"
#include "study/ExamChartHistory.h"
#include "study/ExamEntryModel.h"
#include "study/ParentExamModel.h"
#include "study/ScoreHistoryParamModel.h"
#include "study/StudentExamDetailModel.h"
#include "study/StudentGradeDetail.h"
#include "study/TeacherGradeStatistics.h"

#include <QObject>
#include <memory>

class ExamRequests
{
public:
    ExamRequests() = delete;

    // A teacher (user type 0) asks for the exams of all the teacher's classes with 6/3 and
    // "class_id" 0; other user types send 6/1 with the identity's class. The identity is only
    // read: the 0 goes into the request, never into the session's identity. The exams are
    // those under "examTeacherGetListEntityResult". options: how the request layer shows it
    // (a summary that loads in the background goes without the waiting overlay).
    static void requestExamResultsWithUserIdentity(QObject* owner,
                                                   const std::shared_ptr<UserIdentity>& identity,
                                                   int userType, const QString& date, int page,
                                                   int pageSize,
                                                   ResultBlock<QList<ExamEntryModel>> block,
                                                   RequestOptions options = {});
    // 6/10 for the exam; the service's first page of 100 classes whatever is handed in.
    static void requestGradeStatisticsWithUserIdentity(
        QObject* owner, const std::shared_ptr<UserIdentity>& identity, int userType,
        const ExamEntryModel& gradeModel, int page, int pageSize,
        ResultBlock<TeacherGradeStatisticsArrayModel> block);
    // 6/4: one class's results table.
    static void requestClassGradeDetailWithClassID(QObject* owner, const QVariant& classId,
                                                   const QVariant& examId, int currentPage,
                                                   int pageSize, int queryCount,
                                                   ResultBlock<TeacherCheckGradeDetailModel> block);
    // 6/1 for a parent: the whole list from 2020-04-13 in one page.
    static void
    requestParentGetStudentExamListWithUserIdentity(QObject* owner,
                                                    const std::shared_ptr<UserIdentity>& identity,
                                                    ResultBlock<ParentExamListModel> block);
    // 6/2: one student's results in one exam.
    static void requestStudentExamDetail(QObject* owner, const QVariant& studentId,
                                         const QVariant& examId,
                                         ResultBlock<StudentExamDetailModelList> block);

    // 6/5: the history model the reply's "ExamType" names (non-zero: one subject; zero or
    // none: total scores); none when no context came, with the error.
    using HistoryBlock = std::function<void(std::shared_ptr<ExamChartHistory> model,
                                            const std::optional<Error>& error)>;
    static void requestAllExamInfoWithParam(QObject* owner, const ScoreHistoryParamModel& param,
                                            HistoryBlock block);
    // The history model of a 6/5 reply context.
    static std::shared_ptr<ExamChartHistory> historyFromContext(const QVariantMap& context);
};
