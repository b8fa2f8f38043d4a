#pragma once

#include <QString>

class Button;

// Shows the user's round avatar on a button: the default head at once, the picture at the
// address when it arrives. An empty address keeps the default head and cancels an older load.
class AvatarLoader
{
public:
    static void showAvatar(Button* button, const QString& address);
};
