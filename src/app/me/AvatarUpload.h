#pragma once
// The avatar's upload to the web side, in the order the pictures were chosen and told true. The
// upload waits for its answer as every upload does (60 s, under "图片正在上传中...."); when none
// has come by then the user is told the outcome is unknown, never that it failed, and the
// exchange is kept for a late answer (up to five minutes, as a write to the gate is): a service
// back from a silence may still store the picture. A late answer stores the new avatar as one
// in time does, the screens that show it draw it where the user is, and the alert that told of
// an unknown outcome goes. A picture chosen while an upload for the same user is still open
// waits for its end under the same sign (back leaves), then goes; a later choice replaces one
// that waits. One of the last run is waited for in the same way until its answer can no longer
// come (no read tells which picture the web side holds), under a sign that says why. An upload that
// ended with no answer at all leaves the avatar unknown: the user's info is read again when a
// screen that shows the avatar appears.
#include <QImage>
#include <QObject>
#include <QString>

class AvatarUpload
{
public:
    AvatarUpload() = delete;

    // Uploads edited (the square the user chose) as the avatar of the user uid, now or once the
    // upload still open for that user has ended; owner is the screen whose sign it waits under.
    static void start(QObject* owner, const QString& uid, const QImage& edited);
    // An upload for uid is open or waits to go.
    static bool isOpen(const QString& uid);
    // Where an upload for uid ended with no answer, reads the user's info once more (quietly,
    // for owner) and takes the avatar it names into the session.
    static void readAgainIfUnknown(QObject* owner, const QString& uid);
    // Posted on the notification center when the session's avatar changed: the screens that
    // show it draw it again.
    static QString changedNotification();

    // Tests shorten the reply wait and the time an unanswered upload is kept past it; negative
    // values restore the defaults.
    static void setWaitsForTesting(int replyWaitMs, int keptMs);
};
