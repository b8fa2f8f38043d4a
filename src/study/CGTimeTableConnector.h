#pragma once
// The timetable request of a class.
#include "net/Reply.h"

#include <QObject>

class CGTimeTableConnector
{
public:
    CGTimeTableConnector() = delete;

    // Sends 8/2 with {"class_id", "uid"} for the session's identity (overlay and error alert
    // on); the block gets the reply, once, on the main thread, while owner (if any) lives.
    static void requestWithTimetableWithClassId(QObject* owner, const QVariant& classId,
                                                ReplyBlock block);
};
