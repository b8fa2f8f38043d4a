#include "sandbox/handlers/UploadedAvatar.h"

namespace sandbox
{

std::optional<UploadedAvatar> UploadedAvatar::of(const AvatarLookup& avatars,
                                                 const QString& webBase, qint64 uid)
{
    const QByteArray path = avatars && uid != 0 ? avatars(uid) : QByteArray();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QString img = QStringLiteral("%1/images/Avatar/%2/%3")
                            .arg(webBase)
                            .arg(uid)
                            .arg(QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1)));
    return UploadedAvatar{img, img + QStringLiteral("_100x100.jpg")};
}

} // namespace sandbox
