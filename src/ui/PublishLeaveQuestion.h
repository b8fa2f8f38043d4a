#pragma once
// What a publishing screen asks before back leaves it. A post never sent is simply not
// published; one whose last send went out and got no answer may already be on the service, and
// the teacher leaving it is told so rather than that it was not published.
#include <QString>

class PublishLeaveQuestion
{
public:
    PublishLeaveQuestion() = delete;

    // The question's message; mayBeOnService when the last send's outcome is unknown.
    static QString message(bool mayBeOnService);
};
