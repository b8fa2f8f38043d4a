#pragma once
// Loads the chosen identity's feature rights (teacher 7/3, parent 7/44) into the session.
// A reply that arrives after the current identity changed, or after a load for another
// identity was sent, is not stored and its failure is not told: it belongs to a read the user
// has left behind.
#include "net/Reply.h"
#include "session/FeatureRightsModel.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class PermissionRequests
{
public:
    // The record stored (none when the reply was dropped) and the request's error.
    using PermissionBlock = ResultBlock<std::shared_ptr<FeatureRightsModel>>;

    PermissionRequests() = delete;

    // Both clear the session's rights and save it, then send the request (without overlay; the
    // error alert only for a load not superseded); the block runs once, on the main thread,
    // after the reply (or failure) has been handled, unless owner (when given) is gone by then;
    // the rights are stored either way, unless superseded (the block then gets no record).
    static void TeacherGetPermissionWithBlock(QObject* owner, PermissionBlock block);
    static void parentGetPermissionWithBlock(QObject* owner, PermissionBlock block);

    // The loader for the current identity's user type (0 teacher, 1 parent); other types
    // load nothing and the block is not called. Returns whether a load started.
    static bool getPermissionForCurrentIdentity(QObject* owner, PermissionBlock block);
};
