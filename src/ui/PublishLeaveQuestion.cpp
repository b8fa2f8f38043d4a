#include "ui/PublishLeaveQuestion.h"

#include "uicore/AlertPresenter.h"

#include <QPointer>
#include <QString>

namespace
{
QString message(bool mayBeOnService)
{
    return mayBeOnService ? QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？")
                          : QStringLiteral("尚未发布，确认退出？");
}
} // namespace

void PublishLeaveQuestion::ask(QObject* screen, bool mayBeOnService, std::function<void()> leave)
{
    QPointer<QObject> alive(screen);
    AlertPresenter::shareInstance().askAbout(
        screen, QStringLiteral("提示"), message(mayBeOnService), QStringLiteral("取消"),
        QStringLiteral("退出"), [alive, leave = std::move(leave)](AlertView*, int index) {
            if (alive && index == 1 && leave) {
                leave();
            }
        });
}
