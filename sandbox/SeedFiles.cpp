#include "sandbox/SeedFiles.h"

#include "sandbox/SandboxLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <mutex>

// A static library's resources are registered only when something refers to them, and the
// macro must be used outside any namespace.
static void initSeedResources()
{
    Q_INIT_RESOURCE(SandboxSeed);
}

namespace sandbox
{

QJsonObject SeedFiles::load(const QString& name)
{
    static std::once_flag registered;
    std::call_once(registered, initSeedResources);

    QFile file(QStringLiteral(":/sandbox/seed/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcSandbox) << "sandbox seed file missing:" << file.fileName();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qCCritical(lcSandbox) << "sandbox seed file" << file.fileName()
                              << "is not a JSON object:" << error.errorString() << "at"
                              << error.offset;
        return {};
    }
    return document.object();
}

} // namespace sandbox
