#pragma once
// The seed's data files, compiled into the sandbox library as resources (SandboxSeed.qrc).
// A feature keeps its records in seed/<feature>.json, lists the file in the .qrc, and reads
// it here when its handler table is built.
#include <QJsonObject>
#include <QString>

namespace sandbox
{

class SeedFiles
{
public:
    // The top-level object of seed/<name>.json; empty (and logged) when the file is missing
    // or not a JSON object.
    static QJsonObject load(const QString& name);
};

} // namespace sandbox
