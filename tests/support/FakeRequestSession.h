#pragma once
// A request session for tests of the request layer: a token and school the test sets, and a
// count of sessions ended, which also empties them as logging out does.
#include "net/RequestSession.h"

#include <QMutex>

namespace testsupport
{

class FakeRequestSession : public RequestSession
{
public:
    // Installs a new fake session for the request layer; uninstall() goes back to none.
    static std::shared_ptr<FakeRequestSession> install()
    {
        auto session = std::make_shared<FakeRequestSession>();
        RequestSession::install(session);
        return session;
    }
    static void uninstall() { RequestSession::install(nullptr); }

    QString token() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_token;
    }
    std::optional<QVariant> schoolId() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_schoolId;
    }
    void sessionLost() override
    {
        QMutexLocker lock(&m_mutex);
        m_token = QStringLiteral("");
        m_schoolId.reset();
        ++m_lost;
    }

    void setToken(const QString& token)
    {
        QMutexLocker lock(&m_mutex);
        m_token = token;
    }
    void setSchoolId(const std::optional<QVariant>& schoolId)
    {
        QMutexLocker lock(&m_mutex);
        m_schoolId = schoolId;
    }
    int sessionLostCount() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lost;
    }

private:
    mutable QMutex m_mutex;
    QString m_token;
    std::optional<QVariant> m_schoolId;
    int m_lost = 0;
};

} // namespace testsupport
