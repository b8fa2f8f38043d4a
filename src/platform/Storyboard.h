#pragma once
// The scenes of the program's storyboards: each feature folder registers a factory per
// (storyboard name, identifier); one identifier may be registered under several names.
#include <QList>
#include <QString>
#include <functional>

class ViewController;

class Storyboard
{
public:
    using Factory = std::function<ViewController*()>;

    // Registers (or replaces) the scene identifier of storyboard name.
    static void registerScene(const QString& name, const QString& identifier, Factory factory);
    static bool hasScene(const QString& name, const QString& identifier);
    struct Scene {
        QString name;
        QString identifier;
    };
    // Every registered scene, ordered by storyboard name, then identifier: for checks that walk
    // them all.
    static QList<Scene> scenes();
    // A new screen of that scene, owned by the caller until a container takes it over;
    // nullptr, with a log line, when no such scene is registered.
    static ViewController* instantiate(const QString& name, const QString& identifier);
};
