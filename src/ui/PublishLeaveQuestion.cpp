#include "ui/PublishLeaveQuestion.h"

QString PublishLeaveQuestion::message(bool mayBeOnService)
{
    return mayBeOnService ? QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？")
                          : QStringLiteral("尚未发布，确认退出？");
}
