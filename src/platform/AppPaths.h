#pragma once
// Where this user profile keeps its files: settings, caches and documents. Tests point it
// at a temporary folder; LUMAPOST_HOME does the same for a run.
#include <QString>

class AppPaths
{
public:
    // The profile folder (created on first use).
    static QString dataDir();
    // The documents folder inside the profile (caches of contacts, records, voice files).
    static QString documentsDir();
    // The caches folder inside the profile.
    static QString cachesDir();
    // Replaces the profile folder for this process (tests, or LUMAPOST_HOME).
    static void setDataDir(const QString& path);
};
