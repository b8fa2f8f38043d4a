#pragma once
// One JSON answer from an open map web service (routes, place names) whose base address an
// environment variable names. The answer comes later, on the main thread, only while the owner
// lives; none when the service is not configured, unreachable, slow, answers more than an
// answer of it can hold, or no JSON object.
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>
#include <functional>
#include <optional>

class MapWebService
{
public:
    MapWebService() = delete;

    using Block = std::function<void(const std::optional<QVariantMap>& answer)>;

    // The base address in the variable, without a trailing "/"; empty when unset.
    static QString base(const char* variable);
    // A name that an outside service gave, on one line and cut to a length a screen can show.
    static QString cappedName(const QString& name);
    // False (and no answer) when base is empty: the search does not start.
    static bool get(QObject* owner, const QString& base, const QString& path,
                    const QUrlQuery& query, Block block);
};
