/*
 * Builds the context map of each exam query, sends it and turns the reply's context into the model
 * the caller's block takes. Five of the queries hand a small decoding lambda to
 * ResultRequest::send. The score history uses Request::send and decodes in its own callback, where
 * historyFromContext picks one of two model types. No state is kept between calls: the identity is
 * read while the context is built, and a missing identity does not stop the request but sends its
 * fields as null.
 */
#include "study/ExamRequests.h"

#include "net/Request.h"
#include "net/ResultRequest.h"
#include "study/SubjectScoreHistoryModel.h"
#include "study/TotalScoreHistoryModel.h"

namespace
{
// An invalid QVariant becomes a valid one holding nullptr, so the context carries an explicit null
// under the key. Valid values, 0 and empty text included, pass unchanged.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

// Only a missing identity gives null here; the uid of an existing one is sent as it is, without
// going through orNull.
QVariant uidOf(const std::shared_ptr<UserIdentity>& identity)
{
    return identity ? QVariant(identity->uid()) : QVariant::fromValue(nullptr);
}

// Null goes out in two cases: there is no identity, or the identity has no valid school_id.
QVariant schoolOf(const std::shared_ptr<UserIdentity>& identity)
{
    return orNull(identity ? identity->school_id() : QVariant());
}

const QString kEmpty = QStringLiteral("");
} // namespace

void ExamRequests::requestExamResultsWithUserIdentity(QObject* owner,
                                                      const std::shared_ptr<UserIdentity>& identity,
                                                      int userType, const QString& date, int page,
                                                      int pageSize,
                                                      ResultBlock<QList<ExamEntryModel>> block,
                                                      RequestOptions options)
{
    // The teacher's 0 (all classes) belongs to this request only: written into the session's
    // identity it would be archived and send a parent's later requests to class 0.
    const QVariant classId =
        userType == 0 ? QVariant(0) : orNull(identity ? identity->class_id() : QVariant());
    const QVariantMap context{
        {QStringLiteral("school_id"), schoolOf(identity)},
        {QStringLiteral("uid"), uidOf(identity)},
        {QStringLiteral("start_time"), date},
        {QStringLiteral("search_key1"), kEmpty},
        {QStringLiteral("search_key2"), kEmpty},
        {QStringLiteral("class_id"), classId},
        {QStringLiteral("user_type"), userType},
        {QStringLiteral("index"), page},
        {QStringLiteral("size"), pageSize},
    };
    // Replies to 6/3 and 6/1 are read from the same key. A context that is not a map converts to
    // an empty one and so gives an empty list.
    ResultRequest::send<QList<ExamEntryModel>>(
        owner, Request::make(6, userType == 0 ? 3 : 1, context), std::move(options),
        [](const QVariant& c) {
            return ExamEntryModel::listFrom(c.toMap(),
                                            QStringLiteral("examTeacherGetListEntityResult"));
        },
        std::move(block));
}

// The unnamed parameters are the user type, page and page size of the declaration. They have no
// effect: the context holds fixed values for all three, with user_type 0.
void ExamRequests::requestGradeStatisticsWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, int, const ExamEntryModel& exam,
    int, int, ResultBlock<TeacherGradeStatisticsArrayModel> block)
{
    const QVariantMap context{
        {QStringLiteral("school_id"), schoolOf(identity)},
        {QStringLiteral("uid"), uidOf(identity)},
        {QStringLiteral("user_type"), 0},
        {QStringLiteral("exam_id"), orNull(exam.exam_id)},
        {QStringLiteral("page_index"), 0},
        {QStringLiteral("page_size"), 100},
    };
    ResultRequest::send<TeacherGradeStatisticsArrayModel>(
        owner, Request::make(6, 10, context),
        [](const QVariant& c) {
            return TeacherGradeStatisticsArrayModel::fromDictionary(c.toMap());
        },
        std::move(block));
}

// Paging values go out exactly as the caller gives them, without a range check; only the two ids
// are replaced by null when invalid.
void ExamRequests::requestClassGradeDetailWithClassID(
    QObject* owner, const QVariant& classId, const QVariant& examId, int currentPage, int pageSize,
    int queryCount, ResultBlock<TeacherCheckGradeDetailModel> block)
{
    const QVariantMap context{
        {QStringLiteral("class_id"), orNull(classId)}, {QStringLiteral("exam_id"), orNull(examId)},
        {QStringLiteral("current_page"), currentPage}, {QStringLiteral("page_size"), pageSize},
        {QStringLiteral("query_count"), queryCount},
    };
    ResultRequest::send<TeacherCheckGradeDetailModel>(
        owner, Request::make(6, 4, context),
        [](const QVariant& c) { return TeacherCheckGradeDetailModel::fromDictionary(c.toMap()); },
        std::move(block));
}

void ExamRequests::requestParentGetStudentExamListWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity,
    ResultBlock<ParentExamListModel> block)
{
    // The start date, index 0 and size 10000 are fixed, so a list longer than 10000 exams would be
    // cut at that size. Unlike the teacher's list, class_id is taken from the identity.
    const QVariantMap context{
        {QStringLiteral("school_id"), schoolOf(identity)},
        {QStringLiteral("class_id"), orNull(identity ? identity->class_id() : QVariant())},
        {QStringLiteral("uid"), uidOf(identity)},
        {QStringLiteral("start_time"), QStringLiteral("2020-04-13")},
        {QStringLiteral("search_key1"), kEmpty},
        {QStringLiteral("search_key2"), kEmpty},
        {QStringLiteral("user_type"), 1},
        {QStringLiteral("index"), 0},
        {QStringLiteral("size"), 10000},
    };
    ResultRequest::send<ParentExamListModel>(
        owner, Request::make(6, 1, context),
        [](const QVariant& c) { return ParentExamListModel::fromDictionary(c.toMap()); },
        std::move(block));
}

void ExamRequests::requestStudentExamDetail(QObject* owner, const QVariant& studentId,
                                            const QVariant& examId,
                                            ResultBlock<StudentExamDetailModelList> block)
{
    // The student's id travels under "uid", the key that carries the signed-in user's own uid in
    // the list requests.
    const QVariantMap context{{QStringLiteral("uid"), orNull(studentId)},
                              {QStringLiteral("exam_id"), orNull(examId)}};
    ResultRequest::send<StudentExamDetailModelList>(
        owner, Request::make(6, 2, context),
        [](const QVariant& c) { return StudentExamDetailModelList::fromDictionary(c.toMap()); },
        std::move(block));
}

std::shared_ptr<ExamChartHistory> ExamRequests::historyFromContext(const QVariantMap& context)
{
    // toInt gives 0 for a missing key and for text that is no number, so both lead to the total
    // scores. An "ExamType" of 2, as a number or as "2", leads to the subject history.
    if (context.value(QStringLiteral("ExamType")).toInt() != 0) {
        return std::make_shared<SubjectScoreHistoryModel>(
            SubjectScoreHistoryModel::fromDictionary(context));
    }
    return std::make_shared<TotalScoreHistoryModel>(
        TotalScoreHistoryModel::fromDictionary(context));
}

void ExamRequests::requestAllExamInfoWithParam(QObject* owner, const ScoreHistoryParamModel& param,
                                               HistoryBlock block)
{
    // The param object supplies the whole context through dictionary(), so nothing is replaced by
    // null here.
    Request::send(owner, Request::make(6, 5, param.dictionary()),
                  [block = std::move(block)](const Reply& reply) {
                      // Calling an empty std::function throws std::bad_function_call, so a caller
                      // without a block ends here.
                      if (!block) {
                          return;
                      }
                      const QVariant context = reply.context();
                      std::shared_ptr<ExamChartHistory> model;
                      // The type check admits only a real QVariantMap; other types that could be
                      // converted leave model null. The block still runs then, so callers have to
                      // test the pointer before using it.
                      if (context.canConvert<QVariantMap>() &&
                          context.typeId() == QMetaType::QVariantMap) {
                          model = historyFromContext(context.toMap());
                      }
                      block(model, reply.error);
                  });
}
