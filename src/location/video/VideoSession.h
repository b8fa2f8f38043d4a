#pragma once
// One login session with the video platform for a player screen: the login runs on a worker
// thread, its result comes back on the main thread, and the session ends (logout, threads
// stopped) when the screen lets go of it, also on a worker so that the window never waits.
#include <QObject>
#include <memory>

struct LibInstance;

class VideoSession : public QObject
{
    Q_OBJECT
public:
    explicit VideoSession(QObject* parent = nullptr);
    ~VideoSession() override;

    // Starts the login with the configured server and login text.
    void start();
    bool isLoggingIn() const { return m_loggingIn; }

signals:
    // The login's result: 0 logged in, negative local failures, positive the server's refusal.
    void loggedIn(int result);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    bool m_loggingIn = false;
};
