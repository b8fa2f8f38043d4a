/*
 * Chooses the timetable request by the identity's user type, 1 for a parent and 0 for a teacher,
 * and brings both reply shapes to one plain list of entries. The two public methods differ in the
 * fields they send and meet in sendTimetable, which unpacks the reply for the block. When no
 * request fits the identity they return without calling the block, so a caller must not wait for
 * an answer.
 */
#include "study/TimetableRequests.h"

#include "net/ResultRequest.h"
#include "session/BaseUser.h"

namespace
{
// The parent's reply lists the entries bare, the teacher's under
// "GetSyllabusByTeacherEntityResultList".
void sendTimetable(QObject* owner, int userType, const QVariantMap& request,
                   ResultBlock<QVariantList> block)
{
    // The user type is captured by value, so the conversion does not depend on this function's
    // frame. A teacher's reply without the expected key yields an empty list, because an invalid
    // QVariant converts to one.
    ResultRequest::send<QVariantList>(
        owner, request,
        [userType](const QVariant& context) {
            return userType == 1
                       ? context.toList()
                       : context.toMap()
                             .value(QStringLiteral("GetSyllabusByTeacherEntityResultList"))
                             .toList();
        },
        std::move(block));
}
} // namespace

void TimetableRequests::requestWithTimetableWithClassId(QObject* owner, const QVariant& classId,
                                                        ResultBlock<QVariantList> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return;
    }
    // A missing class id goes out as a QVariant holding nullptr instead of an invalid one; valid
    // values, even empty text, pass unchanged.
    auto orNull = [](const QVariant& v) { return v.isValid() ? v : QVariant::fromValue(nullptr); };
    bool known = false;
    // A failed conversion also returns 0, which is the teacher's type, so the known flag is needed
    // to tell the two apart.
    const int userType = identity->user_type().toInt(&known);
    if (known && userType == 1) {
        sendTimetable(owner, userType,
                      Request::make(8, 1,
                                    {{QStringLiteral("class_id"), orNull(identity->class_id())},
                                     {QStringLiteral("uid"), identity->uid()}}),
                      std::move(block));
    } else if (known && userType == 0) {
        sendTimetable(owner, userType,
                      Request::make(8, 2,
                                    {{QStringLiteral("class_id"), orNull(classId)},
                                     {QStringLiteral("uid"), identity->uid()}}),
                      std::move(block));
    }
}

void TimetableRequests::requestTimetableOfScreen(QObject* owner, const QString& teacherClassId,
                                                 ResultBlock<QVariantList> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // An unset user type would convert to 0 and be taken for a teacher, so it is turned away
    // before the conversion.
    if (!identity || !identity->user_type().isValid()) {
        return;
    }
    const int userType = identity->user_type().toInt();
    QVariantMap request;
    if (userType == 1) {
        request = Request::make(8, 1, {{QStringLiteral("class_id"), identity->class_id()}});
    } else if (userType == 0) {
        request = Request::make(8, 2,
                                {{QStringLiteral("uid"), identity->uid()},
                                 {QStringLiteral("class_id"), teacherClassId}});
    } else {
        return;
    }
    sendTimetable(owner, userType, request, std::move(block));
}
