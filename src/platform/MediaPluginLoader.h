#pragma once
// Finds and loads the media plugin once, on first use: next to the program, then at its build
// path. Without it the device counts as having no camera and no sound.
#include <QString>
#include <QStringList>

class MediaPlugin;

class MediaPluginLoader
{
public:
    // The plugin, or nullptr when it cannot be loaded (logged once).
    static MediaPlugin* plugin();
    // Where the plugin is looked for, in order.
    static QStringList candidatePaths();
};
