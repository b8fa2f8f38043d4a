/*
 * Keeps the process's one session source behind a mutex, so that installing and reading it may
 * happen on different threads. Callers get a shared pointer, so a source replaced meanwhile lives
 * on until they let go of it.
 */
#include "net/RequestSession.h"

#include "net/NetLog.h"

#include <QMutex>

namespace
{

class NoSession : public RequestSession
{
public:
    QString token() const override { return QString(); }
    std::optional<QVariant> schoolId() const override { return std::nullopt; }
    void sessionLost() override { LPLOG(lcNet) << "未安装会话，无会话可结束"; }
};

struct InstalledSession {
    QMutex mutex;
    std::shared_ptr<RequestSession> session;
};

InstalledSession& installedSession()
{
    static InstalledSession* i = new InstalledSession(); // lives for the process
    return *i;
}

} // namespace

void RequestSession::install(std::shared_ptr<RequestSession> session)
{
    InstalledSession& i = installedSession();
    QMutexLocker lock(&i.mutex);
    i.session = std::move(session);
}

std::shared_ptr<RequestSession> RequestSession::current()
{
    // One empty source serves every call that finds nothing installed.
    static const auto none = std::make_shared<NoSession>();
    InstalledSession& i = installedSession();
    QMutexLocker lock(&i.mutex);
    return i.session ? i.session : none;
}
