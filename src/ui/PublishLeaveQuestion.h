#pragma once
// What a publishing screen asks before back leaves it. A post never sent is simply not
// published; one whose last send went out and got no answer may already be on the service, and
// the teacher leaving it is told so rather than that it was not published.
#include <functional>

class QObject;

class PublishLeaveQuestion
{
public:
    PublishLeaveQuestion() = delete;

    // Asks it about screen (the question goes with the screen); mayBeOnService when the last
    // send's outcome is unknown. leave runs on "退出" while the screen is still there.
    static void ask(QObject* screen, bool mayBeOnService, std::function<void()> leave);
};
