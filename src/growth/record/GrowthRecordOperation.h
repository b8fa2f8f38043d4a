#pragma once
// A like or the withdrawal of a like of one growth record from a list, owned by nothing but
// itself until the service has answered it, late or not (or the request layer drops it): the
// screen that started it may close meanwhile, and the like still lands, told to nobody. The
// caller's block runs only while its owner lives. Also the comment flow the timeline and the
// record's screen share, and the names of what these writes change.
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QObject>
#include <QPointer>
#include <functional>

class FormScreen;
class LikeToggle;

class GrowthRecordOperation : public QObject
{
    Q_OBJECT
public:
    // A press on the like button of a record that shows `shownLiked`: a like, or an unlike when
    // it shows liked. finish gets the judged result while owner lives (owner nullptr: always),
    // its message already shown; once owner has gone nothing more is told (the like still
    // lands); done carries in its value the state the service now holds
    // (liked or not), also when the press found it so and sent nothing. A late answer comes as
    // a second call. A press made while an earlier like of the record may still land waits for
    // it and asks the service first (LikeToggle).
    static void toggleLike(const QString& recordId, bool shownLiked, QObject* owner,
                           WriteBlock finish);
    // A screen's comment flow: refuses an empty text, asks about sensitive words (the
    // processed text goes into the screen's comment bar), then sends the comment. Done carries
    // the comment's text in its value; a late answer comes to onDone as a late one would.
    static WriteFlow* commentFlow(FormScreen* screen, std::function<QString()> text,
                                  std::function<QString()> recordId);
    // The question growth texts ask when they hold listed words: "警告" with "取消"/"处理".
    static SensitiveWordQuestion sensitiveQuestion();
    // What a record's writes change, named alike by every screen: the record itself (its
    // delete), its like, its comments, one of its comments (its delete). Each is under the
    // record, and a comment under its record's comments, so that a read of the record or of its
    // comments knows every write that changes what it reads (FreshRead).
    static QString recordSubject(const QString& recordId);
    static QString likeSubject(const QString& recordId);
    static QString commentsSubject(const QString& recordId);
    static QString commentSubject(const QString& recordId, const QString& commentId);
    // How many operations are waiting for their answer (tests check none is left behind).
    static int liveCount();

    ~GrowthRecordOperation() override;

private:
    GrowthRecordOperation(const QString& recordId, WriteBlock finish);
    void report(const WriteResult& result);
    // Goes once nothing of it is on its way and no write to the like may answer it late.
    void endWhenSettled();

    QString m_recordId;
    WriteBlock m_finish;
    LikeToggle* m_toggle = nullptr;
};
