/*
 * Builds the numbered requests for a teacher's summaries and hands each reply to the caller's
 * block as a model, or none, with the reply's error. Attendance and message requests take the
 * identity from the caller; the others use the session's. Timetable and homework first ask for the
 * class list and send their own request from within its reply, ending early when there is no
 * class.
 */
#include "app/summary/TeacherSummaryRequests.h"

#include "common/Tools.h"
#include "messages/ContactsRequests.h"
#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "study/TimetableRequests.h"

#include <QDate>

namespace
{
// Gives an absent value a form that stays in the request: an invalid QVariant becomes a valid one
// holding a null pointer, and a valid value passes unchanged.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

struct Identity {
    QVariant uid = QVariant::fromValue(nullptr);
    QVariant schoolId = QVariant::fromValue(nullptr);
    QVariant userType = QVariant::fromValue(nullptr);
};

// Without an identity the three defaults stay null. A null QString wrapped in a QVariant still
// counts as valid, so orNull alone would let it through; a null uid is therefore made an invalid
// QVariant first. A uid that is empty but not null is sent as it is.
Identity fieldsOf(const std::shared_ptr<UserIdentity>& identity)
{
    Identity fields;
    if (identity) {
        fields.uid = orNull(identity->uid().isNull() ? QVariant() : QVariant(identity->uid()));
        fields.schoolId = orNull(identity->school_id());
        fields.userType = orNull(identity->user_type());
    }
    return fields;
}

Identity currentIdentity()
{
    return fieldsOf(BaseUser::shareInstance().userIdentity());
}

// toMap gives an empty map when the context is missing or not a dictionary, so a model's
// fromDictionary can be called on a failed reply too. Callers that must tell the two apart test
// the context's type themselves.
QVariantMap contextOf(const Reply& reply)
{
    return reply.context().toMap();
}

RequestOptions withoutOverlay()
{
    RequestOptions options;
    options.useIndicator = false;
    return options;
}
} // namespace

void TeacherSummaryRequests::requestLastAttendanceWithType(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, int attendanceType,
    Block<LatestAttendanceModel> block)
{
    const Identity fields = fieldsOf(identity);
    const QVariantMap context{{QStringLiteral("school_id"), fields.schoolId},
                              {QStringLiteral("uid"), fields.uid},
                              {QStringLiteral("attendance_type"), attendanceType}};
    Request::send(
        owner, Request::make(4, 17, context), withoutOverlay(),
        [block = std::move(block)](const Reply& reply) {
            if (block) {
                block({LatestAttendanceModel::fromDictionary(contextOf(reply)), reply.error});
            }
        });
}

void TeacherSummaryRequests::requestLatestMessageWithType(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, int messageType,
    Block<QVariantMap> block)
{
    const Identity fields = fieldsOf(identity);
    QVariantMap params = Request::make(3, 31,
                                       {{QStringLiteral("school_id"), fields.schoolId},
                                        {QStringLiteral("uid"), fields.uid},
                                        {QStringLiteral("message_type"), messageType},
                                        {QStringLiteral("uid_child"), 0},
                                        {QStringLiteral("identity_type"), 0}});
    // This pair also carries the school beside the context.
    params.insert(QStringLiteral("school_id"), fields.schoolId);
    Request::send(owner, params, withoutOverlay(), [block = std::move(block)](const Reply& reply) {
        if (!block) {
            return;
        }
        // An empty context is no summary, just as a missing one.
        const QVariant context = reply.context();
        // Stays none for a missing context, one of another type or an empty dictionary. The
        // reply's error goes to the block in each case, so none by itself does not mean a failure.
        std::optional<QVariantMap> summary;
        if (context.typeId() == QMetaType::QVariantMap && !context.toMap().isEmpty()) {
            summary = context.toMap();
        }
        block({summary, reply.error});
    });
}

void TeacherSummaryRequests::requestTimeTableWithBlock(QObject* owner,
                                                       Block<TeacherTimetableModel> block)
{
    ContactsRequests::requestClassAndGradeWithUserIdentity(
        owner, BaseUser::shareInstance().userIdentity(),
        [owner, block = std::move(block)](const Result<QList<ContactsClassInfoModel>>& classes) {
            if (!classes.value || classes.value->isEmpty()) {
                if (block) {
                    block({std::nullopt, std::nullopt});
                }
                return;
            }
            // A copy, not a reference: classes belongs to the caller of this handler, while the
            // lessons' handler still needs the names for the label later.
            const ContactsClassInfoModel first = classes.value->first();
            TimetableRequests::requestWithTimetableWithClassId(
                owner, first.class_id, [block, first](const Result<QVariantList>& lessons) {
                    // A failed lesson request still yields a model, with the class label and an
                    // empty lesson list; the error beside it tells it from a class without
                    // lessons.
                    TeacherTimetableModel model{lessons.value.value_or(QVariantList()), {}};
                    model.className = ClassLabel::of(first.grade_name(), first.class_name());
                    if (block) {
                        block({model, lessons.error});
                    }
                });
        });
}

void TeacherSummaryRequests::requestHomeWorkWithBlock(QObject* owner,
                                                      Block<TeacherDayHomeworkListModel> block)
{
    ContactsRequests::requestClassAndGradeWithUserIdentity(
        owner, BaseUser::shareInstance().userIdentity(),
        [owner, block = std::move(block)](const Result<QList<ContactsClassInfoModel>>& classes) {
            if (!classes.value || classes.value->isEmpty()) {
                if (block) {
                    block({std::nullopt, std::nullopt});
                }
                return;
            }
            const Identity identity = currentIdentity();
            // One text serves both bounds, so a request made around midnight cannot begin on one
            // day and end on the next: the range runs from 00:00:00 to 23:59:59 of the same day.
            const QString today = Tools::formatDateToNSString(QDateTime::currentDateTime());
            const QVariantMap context{
                {QStringLiteral("uid"), identity.uid},
                {QStringLiteral("school_id"), identity.schoolId},
                {QStringLiteral("user_type"), identity.userType},
                {QStringLiteral("time_begin"), QStringLiteral("%1 00:00:00").arg(today)},
                {QStringLiteral("time_end"), QStringLiteral("%1 23:59:59").arg(today)},
                {QStringLiteral("index"), 1},
                {QStringLiteral("class_id"), orNull(classes.value->first().class_id)},
                {QStringLiteral("size"), 100},
                {QStringLiteral("count"), 0},
                {QStringLiteral("message_type_id"), 3}};
            Request::send(owner, Request::make(5, 2, context), [block](const Reply& reply) {
                if (block) {
                    block({TeacherDayHomeworkListModel::fromDictionary(contextOf(reply)),
                           reply.error});
                }
            });
        });
}

void TeacherSummaryRequests::requestTeacherHomeworkWithBlock(
    QObject* owner, Block<TeacherLatestHomeworkModel> block)
{
    const Identity identity = currentIdentity();
    const QVariantMap context{{QStringLiteral("uid"), identity.uid},
                              {QStringLiteral("school_id"), identity.schoolId}};
    Request::send(owner, Request::make(5, 9, context),
                  [block = std::move(block)](const Reply& reply) {
                      // contextOf would make an empty model out of a missing context, so the type
                      // is tested first. Unlike the message summary, an empty dictionary still
                      // gives a model here.
                      std::optional<TeacherLatestHomeworkModel> model;
                      if (reply.context().typeId() == QMetaType::QVariantMap) {
                          model = TeacherLatestHomeworkModel::fromDictionary(contextOf(reply));
                      }
                      if (block) {
                          block({model, reply.error});
                      }
                  });
}
