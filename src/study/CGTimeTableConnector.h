#pragma once
// The timetable request of a class.
#include "net/Connector.h"

class CGTimeTableConnector
{
public:
    CGTimeTableConnector() = delete;

    // Sends 8/2 with {"class_id", "uid"} for the session's identity (overlay and error alert
    // on); the block gets the raw reply and the error, once, on the main thread.
    static void requestWithTimetableWithClassId(const QVariant& classId,
                                                Connector::ResponseBlock block);
};
