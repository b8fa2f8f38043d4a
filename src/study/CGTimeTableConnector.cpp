/*
 * Builds the timetable request for one class from the session's identity and sends it on the
 * owner's behalf. With no identity the request still goes out, carrying a null uid.
 */
#include "study/CGTimeTableConnector.h"

#include "net/Request.h"
#include "session/BaseUser.h"

void CGTimeTableConnector::requestWithTimetableWithClassId(QObject* owner, const QVariant& classId,
                                                           ReplyBlock block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // An invalid class id becomes an explicit null, so both keys are present in the context either
    // way.
    const QVariantMap context{
        {QStringLiteral("class_id"), classId.isValid() ? classId : QVariant::fromValue(nullptr)},
        {QStringLiteral("uid"),
         identity ? QVariant(identity->uid()) : QVariant::fromValue(nullptr)}};
    Request::send(owner, Request::make(8, 2, context), std::move(block));
}
