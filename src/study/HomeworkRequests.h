#pragma once
// Builds, sends and reads back the homework requests: list pages, the subjects a user may use,
// recipient groups, subjects common to classes, school subjects, publish and modify, a
// homework's detail for editing, delete and a month's homework days. Blocks run on the main
// thread at most once, and only while their owner lives.
#include "messages/ComposeRequests.h"
#include "net/Reply.h"
#include "study/HomeworkDetailsModel.h"
#include "study/HomeworkModel.h"
#include "study/HomeworkRowModel.h"
#include "write/RecordSearch.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class HomeworkRequests
{
public:
    using Models = QList<std::shared_ptr<HomeworkRowModel>>;
    using ModelsBlock = std::function<void(bool ok, const Models& models)>;
    using DoneBlock = std::function<void(bool ok)>;

    HomeworkRequests() = delete;

    static constexpr int kPageSize = 10;

    // 5/1 (parent) or 5/2 (teacher); page counts from 1. Any other identity gets ok false.
    // Quietly: without the progress overlay (a load the list shows under its own header).
    static void homework_network_listWithPageindex(QObject* owner, int page,
                                                   const QString& classIds, const QString& date,
                                                   const QString& studyIds, ModelsBlock block,
                                                   bool quietly = false);
    // The subjects the user may use: a parent's child's subjects (6/12), or the subjects of the
    // teacher's classes (5/8) named from the school's (3/18); kept in quanxia_subject.
    static void homework_network_subjectWithblock(QObject* owner, ModelsBlock block);
    // 7/4: the teacher's recipient groups as subjectID/subjectName.
    static void homework_networkWithGroup(QObject* owner, ModelsBlock block);
    // 5/8 then 3/18 as the compose screen asks them (ComposeRequests): the subjects every
    // class of classIds has; ok with no models when the reply does not match the classes or
    // they share none, ok false when either step fails. The school's subjects are kept as
    // `kept` says.
    static void homework_network_subjectWithClassIDs(
        QObject* owner, const QString& classIds, ModelsBlock block,
        ComposeRequests::SchoolSubjects kept = ComposeRequests::SchoolSubjects::ForLogin);
    // 3/18, kept in all_subject.
    static void netWorkWithSchoolSubject(QObject* owner,
                                         std::function<void(bool ok, const QVariantList&)> block);
    // 5/5 (new) or 5/4 (modify) with publishContext, judged as publishContextWith.
    static void homework_netWorkWithPublishHomeworkBy_isModifyHomework(
        QObject* owner, bool modify, const QString& homeworkID, const QString& context,
        const QString& classids, const QString& subjectIDs, bool isMes, const QString& plan_time,
        const QString& imageString, WriteBlock block);
    // Whether the teacher's homework of the plan time's day (5/2) holds the one a publish whose
    // answer was lost may have stored: its text and plan time (as RecordSearch::samePlanned
    // tells it, since the first send the press may repeat), and the same classes and subjects,
    // so that the same text set for another class is not taken for it. The class chooser's " "
    // stands for the teacher's classes, as it went out. Planned now, it is looked for among the
    // homework of the day it went out. Found, id is the homework's.
    static void findPublished(QObject* owner, const QString& text, const QString& classIds,
                              const QString& subjectIds, const QString& planTime,
                              RecordSearch::Planned planned, const QDateTime& since,
                              std::function<void(WriteFlow::Found found)> answer,
                              std::function<void(const QString& id)> foundId = {});
    // Whether a listed row is that homework; ids compare as sets, whatever their order or
    // trailing commas, and a row listed without subject ids is matched on the rest.
    static bool isPublished(const HomeworkRowModel& row, const QString& text,
                            const QString& classIds, const QString& subjectIds,
                            const QString& planTime,
                            RecordSearch::Planned planned = RecordSearch::Planned::Chosen,
                            const QDateTime& since = {});
    // Sends a publish context as 5/4 (modify) or 5/5. Done with "作业修改成功"/"作业布置成功"
    // when the service answers "res" of 1 or more (a new homework's value the context sent,
    // which findMade finds it by); any other reply is refused with "作业修改失败"/"作业布置失败";
    // no network is refused and a failed exchange uncertain, without a message (the request
    // layer has told the user).
    static void publishContextWith(QObject* owner, bool modify, const QVariantMap& context,
                                   WriteBlock block);
    // The id of the homework a publish (5/5) answered done made: made's value holds what it
    // sent, found among the teacher's homework of its day; "" when it is not found.
    static void findMade(QObject* owner, const WriteResult& made, const QDateTime& since,
                         std::function<void(const QString& id)> found);
    // 5/7 {"id", "for_modify": 1, "school_id"} as the day screen's publisher loads a homework
    // to change; no value when the reply holds none.
    // The domain of the refusals the builder reports itself.
    static QString errorDomain() { return QStringLiteral("com.homework.request"); }
    enum ErrorCode { Refused = 1 };
    // A refusal the service explained (its text is the localized description), which the request
    // layer has not shown.
    static bool isRefusal(const std::optional<Error>& error)
    {
        return error && error->domain == errorDomain() && error->code == Refused;
    }
    // 5/7 for the detail screen: a teacher's published homework (mes_send_id) or a parent's
    // received one (mes_get_id). No value when the reply holds no homework; when the service
    // said why ("msg"), the error is that refusal.
    static void requestDetail(QObject* owner, int id, bool teacher,
                              ResultBlock<HomeworkDetailsModel> block);
    // The day and month screen's pairs, with the contexts it builds: the homework of one day
    // (5/1 for type 1, a parent's, with a homework listed twice in a row once; else 5/2, a
    // teacher's), no value when the reply lists none; and the month's marked days
    // ("yyyy-MM-dd", 5/6), no value when the reply has no month.
    static void requestHomeworkList(QObject* owner, int type, const QVariantMap& context,
                                    ResultBlock<QList<HomeworkModel>> block, bool quietly = false);
    static void requestHomeworkMonth(QObject* owner, const QVariantMap& context,
                                     ResultBlock<QStringList> block);
    // 5/3 deletes one homework: "res" 1 done "删除成功", another code refused "删除失败", no
    // code uncertain without a message.
    static void deleteHomework(QObject* owner, const QString& homeworkID, WriteBlock block);
    static void homeworkForChange(QObject* owner, const QString& homeworkID,
                                  ResultBlock<HomeworkDetailsModel> block);
    // 5/7 for editing.
    static void homework_networkWithHomeworkDetailsByHomeworkID(
        QObject* owner, const QString& homeworkID,
        std::function<void(bool ok, std::shared_ptr<HomeworkRowModel>)> block);
    // 5/6: the month's days ("yyyy-MM-dd") that have homework.
    static void netWorkWithDate_Month(QObject* owner, const QDate& date, const QString& classIDs,
                                      const QString& study_ids,
                                      std::function<void(bool ok, const QStringList& days)> block);

    // The request contexts, for the builder's own checks.
    static QVariantMap listContext(int userType, int page, const QString& classIds,
                                   const QString& date, const QString& studyIds);
    static QVariantMap publishContext(bool modify, const QString& homeworkID,
                                      const QString& context, const QString& classids,
                                      const QString& subjectIDs, bool isMes,
                                      const QString& plan_time, const QString& imageString);
    // A class-id text that names at least one class, as it stands; "" when only blanks and
    // commas are left.
    static QString classIdsOrEmpty(const QString& classIds);

    // What a publish or change context (5/5, 5/4) asks the service to keep of a homework, in
    // the terms a read of it (5/7) gives back, so that one function reads both: its text, its
    // classes and subjects as sets and its pictures by name. Its plan time is left out: one the
    // form filled in as "now" is the moment of each send, which a service may keep as its own.
    // So is the SMS copy, which a read does not tell. Empty for a context without text.
    static QString heldOf(const QVariantMap& homework);
    // What identifies the new homework a publish context makes, whichever screen builds it:
    // what it asks the service to keep, its SMS copy, and of its plan time only what the
    // teacher chose (the minute; the day when only the day was chosen; none when it goes out
    // now). The class chooser's " " counts as the teacher's classes, where they are at hand.
    static QString recordOf(const QVariantMap& context, RecordSearch::Planned planned);
    // Reads a homework the teacher sent (5/7) with no overlay and no alert, for no screen, and
    // answers it in heldOf's terms; nullopt when it could not be read.
    static void readHeld(const QString& homeworkID,
                         std::function<void(const std::optional<QString>& held)> answer);

private:
    static void findPublishedIn(QObject* owner, const QString& text, const QString& classIds,
                                const QString& subjectIds, const QString& planTime,
                                RecordSearch::Planned planned, const QDateTime& since,
                                std::function<void(WriteFlow::Found found)> answer,
                                std::function<void(const QString& id)> foundId);
};
