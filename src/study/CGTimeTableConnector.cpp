#include "study/CGTimeTableConnector.h"

#include "session/BaseUser.h"

void CGTimeTableConnector::requestWithTimetableWithClassId(const QVariant& classId,
                                                           Connector::ResponseBlock block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap params{
        {QStringLiteral("command"), 8},
        {QStringLiteral("command2"), 2},
        {QStringLiteral("context"),
         QVariantMap{{QStringLiteral("class_id"), classId.isValid() ? classId : QVariant::fromValue(nullptr)},
                     {QStringLiteral("uid"),
                      identity ? QVariant(identity->uid()) : QVariant::fromValue(nullptr)}}},
    };
    Connector::writeDataWithParameter(params, std::move(block));
}
