#pragma once
// The kinds of post the compose screen writes ("notice", "homework", "activity"): each kind
// registers how it sends a post, how it loads one for an edit, and how it finds a new post the
// service may hold after a publish whose answer was lost. A kind without a sender is
// checked and kept on the screen but not sent. The feature that owns a kind's requests
// registers them when its scenes are registered, e.g.
//   ComposeKinds::setWrite(QStringLiteral("activity"), &ActivityRequests::publish);
#include "write/PictureUpload.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// What the compose screen hands a kind's sender.
struct ComposeDraft {
    bool modify = false;
    QString id; // the record changed (modify)
    QString title;
    QString text;
    QString classIds;
    // The recipients' groups (notice, activity) or the subjects (homework).
    QString groupIds;
    int getterType = 0;
    bool sms = false;
    QString planTime;
    // No time was chosen: planTime is the moment of the press, which a press again on another
    // screen, or after a restart, does not share; it tells the post apart from none.
    bool publishedNow = false;
    UploadedPictures pictures;
    // The chosen classes are exactly the teacher's: an activity, new or changed, then goes out
    // for every class and names none.
    bool allClassesChosen = false;
};

class ComposeKinds
{
public:
    // Judges the write and answers once, later, while owner lives. It sends without the
    // request layer's own failure alert: the screen tells every outcome, a lost answer once,
    // as of unknown outcome, rather than under a second alert about the network.
    using Write = std::function<void(QObject* owner, const ComposeDraft& draft, WriteBlock done)>;
    // The record's fields by reply key; ok false when it could not be loaded.
    using Loaded = std::function<void(bool ok, const QVariantMap& fields)>;
    using Load = std::function<void(QObject* owner, const QString& id, Loaded loaded)>;
    // Whether the service holds the new post the draft describes, made since the first send the
    // press may repeat (WriteFlow::lookUpSince); answers once while owner lives.
    using Find =
        std::function<void(QObject* owner, const ComposeDraft& draft, const QDateTime& since,
                           std::function<void(WriteFlow::Found found)> answer)>;

    // The id of the post an earlier publish made (made: its builder's done result, answered late
    // after the screen was written on since), looked up since the first send the press may
    // repeat where the answer does not name it; answers once while owner lives, "" when unknown.
    using MadeId =
        std::function<void(QObject* owner, const WriteResult& made, const QDateTime& since,
                           std::function<void(const QString& id)> found)>;

    // What identifies the new post a draft makes, in the same terms as the kind's other
    // publisher screens give it (WriteFlow::recordFrom): the same post from any screen is one.
    using Record = std::function<QString(const ComposeDraft& draft)>;

    ComposeKinds() = delete;

    // The kind the screen's controllerType names (0 activity, 1 homework, 2 notice).
    static QString nameOf(int controllerType);

    // A later registration of a kind replaces the earlier one.
    static void setWrite(const QString& kind, Write write);
    static void setLoad(const QString& kind, Load load);
    // foundMessage is told when the post turns out to be there: what its publish tells.
    static void setFind(const QString& kind, Find find, QString foundMessage);
    static void setMadeId(const QString& kind, MadeId madeId);
    static void setRecord(const QString& kind, Record record);
    // Empty when the kind has none.
    static Write write(const QString& kind);
    static Load load(const QString& kind);
    static Find find(const QString& kind);
    static MadeId madeId(const QString& kind);
    static Record record(const QString& kind);
    static QString foundMessage(const QString& kind);
};
