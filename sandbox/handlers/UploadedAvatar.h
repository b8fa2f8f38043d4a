#pragma once
// A user's own avatar as the service names it: the client names an upload under
// "/images/Avatar/<uid>/", its thumbnail with "_100x100.jpg" after it, and the service answers
// those addresses wherever it names the user from then on.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace sandbox
{

// Where a user's uploaded avatar lies on the HTTP side; empty for none.
using AvatarLookup = std::function<QByteArray(qint64 uid)>;

struct UploadedAvatar {
    QString img;
    QString thumbnail;

    // The avatar uid uploaded last, on the web side at webBase; none when the user has uploaded
    // none or there is no lookup.
    static std::optional<UploadedAvatar> of(const AvatarLookup& avatars, const QString& webBase,
                                            qint64 uid);
};

} // namespace sandbox
