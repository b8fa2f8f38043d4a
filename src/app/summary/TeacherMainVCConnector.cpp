/*
 * Sends the teacher main screen's requests and turns each reply into a model for the caller's
 * block. The identity comes from the shared BaseUser, and its absent fields are sent as explicit
 * nulls. Timetable and homework lists first need the teacher's classes and use the first of them,
 * so these calls run in two steps. Results arrive through callbacks, and an empty block is
 * tolerated throughout.
 */
#include "app/summary/TeacherMainVCConnector.h"

#include "messages/ContactsConnector.h"
#include "study/CGTimeTableConnector.h"
#include "common/Tools.h"
#include "net/Connector.h"
#include "session/BaseUser.h"

#include <QDate>

namespace
{
// Replaces an invalid value with one holding a null pointer, so the parameter is present but null.
// Valid values pass unchanged.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

// The fields start as nulls, so a request made with nobody logged in still carries all its keys.
struct Identity {
    QVariant uid = QVariant::fromValue(nullptr);
    QVariant schoolId = QVariant::fromValue(nullptr);
    QVariant userType = QVariant::fromValue(nullptr);
};

Identity currentIdentity()
{
    Identity fields;
    if (const auto identity = BaseUser::shareInstance().userIdentity()) {
        // uid gets its own null test because a null value wrapped in a QVariant can still count as
        // valid, and orNull would let it through.
        fields.uid = orNull(identity->uid().isNull() ? QVariant() : QVariant(identity->uid()));
        fields.schoolId = orNull(identity->school_id());
        fields.userType = orNull(identity->user_type());
    }
    return fields;
}

// Gives an empty map when there is no reply or its context is not a map, so fromDictionary can be
// called without further checks.
QVariantMap contextOf(const std::optional<QVariantMap>& reply)
{
    return reply ? reply->value(QStringLiteral("context")).toMap() : QVariantMap();
}
} // namespace

// The block receives a model even when the request fails; it is then built from an empty map, so
// the caller must look at the error to tell failure from an empty result.
void TeacherMainVCConnector::requestLastAttendenceWithType(int attendanceType,
                                                           Block<MainVCAttendenceResultModel> block)
{
    const Identity identity = currentIdentity();
    const QVariantMap params{
        {QStringLiteral("command"), 4},
        {QStringLiteral("command2"), 17},
        {QStringLiteral("context"), QVariantMap{{QStringLiteral("school_id"), identity.schoolId},
                                                {QStringLiteral("uid"), identity.uid},
                                                {QStringLiteral("attendance_type"), attendanceType}}},
    };
    Connector::writeDataWithParameter(
        params, [block = std::move(block)](std::optional<QVariantMap> reply, std::optional<Error> error) {
            if (block) {
                block(MainVCAttendenceResultModel::fromDictionary(contextOf(reply)), error);
            }
        });
}

// Fetches the classes, then the timetable of the first one. Without classes the block gets neither
// a model nor an error, and no timetable request is sent.
void TeacherMainVCConnector::requestTimeTableWithBlock(Block<CGTeacherGetTimeTableResultModel> block)
{
    ContactsConnector::requestClassAndGradeWithUserIdentity(
        BaseUser::shareInstance().userIdentity(),
        [block = std::move(block)](const QList<ContactsClassInfoModel>& classes, std::optional<Error>) {
            if (classes.isEmpty()) {
                if (block) {
                    block(std::nullopt, std::nullopt);
                }
                return;
            }
            // Copied because the timetable callback may run after the class list, which is only
            // borrowed by reference, is gone.
            const ContactsClassInfoModel first = classes.first();
            CGTimeTableConnector::requestWithTimetableWithClassId(
                first.class_id,
                [block, first](std::optional<QVariantMap> reply, std::optional<Error> error) {
                    CGTeacherGetTimeTableResultModel model =
                        CGTeacherGetTimeTableResultModel::fromDictionary(contextOf(reply));
                    // The name is joined without a separator: grade "三年级" and class "2班" give
                    // "三年级2班". It is set even when the timetable reply is missing.
                    model.className = first.grade_name() + first.class_name();
                    if (block) {
                        block(model, error);
                    }
                });
        });
}

// Fetches the classes, then today's homework for the first one. As with the timetable, having no
// classes ends the call with an empty model and no error.
void TeacherMainVCConnector::requestHomeWorkWithBlock(Block<CGMainHomeworkResultModel> block)
{
    ContactsConnector::requestClassAndGradeWithUserIdentity(
        BaseUser::shareInstance().userIdentity(),
        [block = std::move(block)](const QList<ContactsClassInfoModel>& classes, std::optional<Error>) {
            if (classes.isEmpty()) {
                if (block) {
                    block(std::nullopt, std::nullopt);
                }
                return;
            }
            // Identity and date are read once the classes have arrived, so they reflect that
            // moment rather than the time of the call.
            const Identity identity = currentIdentity();
            // Both ends of the time range use this one text, so they cannot fall on different days
            // around midnight. If it is "2024-05-06", the range runs from "2024-05-06 00:00:00" to
            // "2024-05-06 23:59:59".
            const QString today = Tools::formatDateToNSString(QDateTime::currentDateTime());
            const QVariantMap params{
                {QStringLiteral("command"), 5},
                {QStringLiteral("command2"), 2},
                {QStringLiteral("context"),
                 QVariantMap{{QStringLiteral("uid"), identity.uid},
                             {QStringLiteral("school_id"), identity.schoolId},
                             {QStringLiteral("user_type"), identity.userType},
                             {QStringLiteral("time_begin"), QStringLiteral("%1 00:00:00").arg(today)},
                             {QStringLiteral("time_end"), QStringLiteral("%1 23:59:59").arg(today)},
                             {QStringLiteral("index"), 1},
                             {QStringLiteral("class_id"), orNull(classes.first().class_id)},
                             {QStringLiteral("size"), 100},
                             {QStringLiteral("count"), 0},
                             {QStringLiteral("message_type_id"), 3}}},
            };
            Connector::writeDataWithParameter(
                params, [block](std::optional<QVariantMap> reply, std::optional<Error> error) {
                    if (block) {
                        block(CGMainHomeworkResultModel::fromDictionary(contextOf(reply)), error);
                    }
                });
        });
}

// Needs no class list, so it goes out in a single step with only the user and school.
void TeacherMainVCConnector::requestTeacherHomeworkWithBlock(Block<CGTeacherMainHomeworkModel> block)
{
    const Identity identity = currentIdentity();
    const QVariantMap params{
        {QStringLiteral("command"), 5},
        {QStringLiteral("command2"), 9},
        {QStringLiteral("context"), QVariantMap{{QStringLiteral("uid"), identity.uid},
                                                {QStringLiteral("school_id"), identity.schoolId}}},
    };
    Connector::writeDataWithParameter(
        params, [block = std::move(block)](std::optional<QVariantMap> reply, std::optional<Error> error) {
            std::optional<CGTeacherMainHomeworkModel> model;
            // Unlike the other requests, this one leaves the model unset when the context is
            // missing or not an object, so the caller can tell "no homework" from a homework with
            // empty texts. An empty object still gives a model.
            if (reply && reply->value(QStringLiteral("context")).typeId() == QMetaType::QVariantMap) {
                model = CGTeacherMainHomeworkModel::fromDictionary(contextOf(reply));
            }
            if (block) {
                block(model, error);
            }
        });
}
