#pragma once
// Requests of the parent's home screen: the lookup of the child's terminals (7/45) before the
// map opens.
#include "net/Reply.h"
#include "session/UserIdentity.h"

#include <QObject>
#include <memory>

class ParentHomeRequests
{
public:
    ParentHomeRequests() = delete;

    // 7/45 for identity's terminals (error alert on; no overlay: the caller shows a wait that
    // can be left): whether the reply lists any, once, later, on the main thread, while owner
    // (if any) lives.
    static void requestTerminals(QObject* owner, const std::shared_ptr<UserIdentity>& identity,
                                 ResultBlock<bool> block);
};
