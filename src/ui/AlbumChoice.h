#pragma once
// One picture chosen from the program's own album, the one the compose screen's attach strip
// uses: every screen that lets the user pick a single picture opens it through here.
#include "platform/PhotoLibrary.h"

#include <functional>

class ViewController;

class AlbumChoice
{
public:
    AlbumChoice() = delete;
    // Presents the album over screen; picked runs once with the chosen picture's asset, and
    // not at all when the user cancels. The album refuses a picture of maximumMegabytes or
    // more, saying oversizeMessage where one is given (else its own text). Answers the picker
    // (for tests), or null without screen.
    static ViewController* pickOne(ViewController* screen, int maximumMegabytes,
                                   std::function<void(const Asset& asset)> picked,
                                   const QString& oversizeMessage = QString());
};
