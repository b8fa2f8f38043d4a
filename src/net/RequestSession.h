#pragma once
// What the request layer reads from the signed-in session: the token and school it adds to
// every request, and the hook that ends the session when the account was logged in elsewhere.
// The session installs its source at start-up; with none installed requests go without them.
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class RequestSession
{
public:
    virtual ~RequestSession() = default;

    // Called from worker threads as well as the main thread.
    // The session's token; null when there is none.
    virtual QString token() const = 0;
    // The current identity's school id; nullopt when no identity is chosen.
    virtual std::optional<QVariant> schoolId() const = 0;
    // The service said the account is in use elsewhere: end the session. Main thread.
    virtual void sessionLost() = 0;

    // Installs the source every later request reads; nullptr goes back to no session.
    static void install(std::shared_ptr<RequestSession> session);
    // The installed source, or an empty one; never null.
    static std::shared_ptr<RequestSession> current();
};
