#include "app/home/IdentityHeaderLines.h"

namespace
{
constexpr int kTeacher = 0;
constexpr int kParent = 1;
constexpr int kStudent = 2;
constexpr int kAgent = 3;
constexpr int kOrdinaryUser = 4;

const QString kOrdinaryUserLine = QStringLiteral("身份：普通用户");
} // namespace

int IdentityHeaderLines::userTypeOf(const std::shared_ptr<UserIdentity>& identity)
{
    if (!identity || !identity->user_type().isValid() || identity->user_type().isNull()) {
        return -1;
    }
    return identity->user_type().toInt();
}

std::optional<IdentityHeaderLines>
IdentityHeaderLines::ofKnownType(const std::shared_ptr<UserIdentity>& identity)
{
    switch (userTypeOf(identity)) {
    case kTeacher:
        return IdentityHeaderLines{identity->school_name(),
                                   QStringLiteral("用户名：%1").arg(identity->real_name()),
                                   QStringLiteral("身份：教师")};
    case kParent:
        if (identity->school_id().toLongLong() != 0) {
            return IdentityHeaderLines{
                identity->school_name(), QStringLiteral("家  长：%1").arg(identity->real_name()),
                QStringLiteral("孩  子：%1").arg(identity->real_name_child())};
        }
        return IdentityHeaderLines{identity->school_name(), kOrdinaryUserLine, QString()};
    case kOrdinaryUser:
        return IdentityHeaderLines{identity->school_name(), kOrdinaryUserLine, QString()};
    default:
        return std::nullopt;
    }
}

IdentityHeaderLines IdentityHeaderLines::of(const std::shared_ptr<UserIdentity>& identity)
{
    if (std::optional<IdentityHeaderLines> known = ofKnownType(identity)) {
        return *known;
    }
    if (!identity) {
        return {};
    }
    IdentityHeaderLines lines;
    lines.school = identity->school_name();
    // A name line without a name would read as if the identity had an empty one.
    if (!identity->real_name().isEmpty()) {
        lines.name = QStringLiteral("用户名：%1").arg(identity->real_name());
    }
    const int type = userTypeOf(identity);
    if (type == kStudent) {
        lines.identity = QStringLiteral("身份：学生");
    } else if (type == kAgent) {
        lines.identity = QStringLiteral("身份：代理商");
    }
    return lines;
}
