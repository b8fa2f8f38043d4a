#pragma once
// A screen's table of segues: each identifier names a scene of a storyboard and how it is
// shown; a performed segue carries its source and destination to prepareForSegue.
#include <QString>

class ViewController;

enum class SegueKind { Push, Present };

struct Segue {
    QString storyboard; // storyboard name of the destination scene
    QString identifier; // scene identifier in that storyboard
    SegueKind kind = SegueKind::Push;
};

struct StoryboardSegue {
    QString identifier;
    ViewController* source = nullptr;
    ViewController* destination = nullptr;
    SegueKind kind = SegueKind::Push;
};
