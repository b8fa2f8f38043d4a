#include "net/RequestPresenter.h"

#include "net/NetLog.h"
#include "platform/Dispatch.h"

#include <QMutex>

#include <atomic>

namespace
{

// Without a window nothing is shown; a notice that would have closed by itself still reports
// that it closed, so what follows it (ending a lost session) happens as it would on screen.
class LoggingPresenter : public RequestPresenter
{
public:
    void startIndicator(WaitId, const QString& title, QObject*) override
    {
        LPLOG(lcNet) << "未安装提示界面，活动指示:" << title;
    }
    void stopIndicator(WaitId) override {}
    void stopIndicatorWithItsOverlay(WaitId) override {}
    void stopAllIndicators() override {}
    void showMessage(const QString& message, const QString&) override
    {
        LPLOG(lcNet) << "未安装提示界面，提示:" << message;
    }
    void showMessageAutoDismiss(const QString& message, ButtonHandler handler) override
    {
        LPLOG(lcNet) << "未安装提示界面，提示:" << message;
        if (handler) {
            dispatchMain([handler = std::move(handler)] { handler(-1); });
        }
    }
    void showTitle(const QString& title, const QString& message, const QString&, const QString&,
                   bool, ButtonHandler) override
    {
        LPLOG(lcNet) << "未安装提示界面，询问:" << title << message;
    }
};

struct InstalledPresenter {
    QMutex mutex;
    std::shared_ptr<RequestPresenter> presenter;
};

InstalledPresenter& installedPresenter()
{
    static InstalledPresenter* i = new InstalledPresenter(); // lives for the process
    return *i;
}

} // namespace

RequestPresenter::WaitId RequestPresenter::newWait()
{
    static std::atomic<WaitId> last{0};
    return ++last;
}

void RequestPresenter::install(std::shared_ptr<RequestPresenter> presenter)
{
    InstalledPresenter& i = installedPresenter();
    QMutexLocker lock(&i.mutex);
    i.presenter = std::move(presenter);
}

std::shared_ptr<RequestPresenter> RequestPresenter::current()
{
    static const auto logging = std::make_shared<LoggingPresenter>();
    InstalledPresenter& i = installedPresenter();
    QMutexLocker lock(&i.mutex);
    return i.presenter ? i.presenter : logging;
}
