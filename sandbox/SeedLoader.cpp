/*
 * Turns parsed seed JSON into rows of the caller's SeedRecords. Both load functions walk the
 * file's arrays with eachRow and pick fields through small typed readers, which fall back to 0, an
 * empty string or an empty list when a key is missing or holds another type. A malformed row is
 * therefore still appended, with those defaults in it. The mail, token and URL helpers are shared
 * with the roster generator, so listed and generated accounts follow one pattern.
 */
#include "sandbox/SeedLoader.h"

#include "sandbox/SandboxLog.h"
#include "sandbox/SeedData.h"

#include <QJsonArray>

namespace sandbox
{

namespace
{

// Gives 0 for a missing key or a value that is not a whole number, so 0 cannot be told apart from
// an absent id.
qint64 idIn(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)).toInteger();
}

QString textIn(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
}

int intIn(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)).toInt();
}

// Keeps one entry per array element: an element that is not a whole number becomes 0 instead of
// being dropped.
QList<qint64> idsIn(const QJsonObject& row, const char* key)
{
    QList<qint64> ids;
    for (const QJsonValue& v : row.value(QLatin1String(key)).toArray()) {
        ids.append(v.toInteger());
    }
    return ids;
}

// Calls add for every object of the array `key`.
template <typename Add> void eachRow(const QJsonObject& file, const char* key, Add add)
{
    for (const QJsonValue& v : file.value(QLatin1String(key)).toArray()) {
        add(v.toObject());
    }
}

// Matches the exact, case-sensitive spelling; the caller decides what an unknown name means.
std::optional<SeedUserType> roleNamed(const QString& name)
{
    static const QList<std::pair<QString, SeedUserType>> roles{
        {QStringLiteral("teacher"), SeedUserType::Teacher},
        {QStringLiteral("parent"), SeedUserType::Parent},
        {QStringLiteral("student"), SeedUserType::Student},
        {QStringLiteral("agent"), SeedUserType::Agent},
        {QStringLiteral("user"), SeedUserType::OrdinaryUser},
    };
    for (const auto& [roleName, role] : roles) {
        if (roleName == name) {
            return role;
        }
    }
    return std::nullopt;
}

} // namespace

QString SeedLoader::mailOf(const QString& user)
{
    return user + QStringLiteral("@sandbox.lumapost");
}

QString SeedLoader::tokenOf(qint64 userId)
{
    return QStringLiteral("sandbox-token-%1").arg(userId);
}

QString SeedLoader::urlOfAccounts()
{
    return QStringLiteral("http://127.0.0.1/");
}

// Overwrites the school but appends to the lists, so loading twice would duplicate rows. The
// braces fill the row structs by position, so their order must follow the field order of those
// structs.
void SeedLoader::loadSchool(const QJsonObject& file, SeedRecords& records)
{
    const QJsonObject school = file.value(QLatin1String("school")).toObject();
    records.school = {idIn(school, "id"), textIn(school, "name"),
                      school.value(QLatin1String("latitude")).toDouble(),
                      school.value(QLatin1String("longitude")).toDouble(), intIn(school, "radius")};
    eachRow(file, "grades", [&](const QJsonObject& row) {
        records.grades.append({idIn(row, "id"), textIn(row, "name"), intIn(row, "gradeTypeId")});
    });
    eachRow(file, "classes", [&](const QJsonObject& row) {
        records.classes.append(
            {idIn(row, "id"), idIn(row, "gradeId"), textIn(row, "name"), textIn(row, "remark")});
    });
    eachRow(file, "teachers", [&](const QJsonObject& row) {
        records.teachers.append({idIn(row, "uid"), textIn(row, "realName"), textIn(row, "tel"),
                                 idsIn(row, "classIds")});
    });
    eachRow(file, "students", [&](const QJsonObject& row) {
        records.students.append({idIn(row, "uid"), textIn(row, "realName"), idIn(row, "classId"),
                                 textIn(row, "studyNum"), textIn(row, "imei"), intIn(row, "gender"),
                                 intIn(row, "isBoarding"), idIn(row, "birth")});
    });
    eachRow(file, "parents", [&](const QJsonObject& row) {
        records.parents.append({idIn(row, "uid"), textIn(row, "realName"), textIn(row, "tel"),
                                idsIn(row, "childUids")});
    });
}

void SeedLoader::loadAccounts(const QJsonObject& file, SeedRecords& records)
{
    // Every account gets the same password, so it is digested once, outside the loop.
    const QString password = SeedData::digest(SeedData::seedPassword());
    eachRow(file, "accounts", [&](const QJsonObject& row) {
        QList<SeedUserType> roles;
        for (const QJsonValue& v : row.value(QLatin1String("roles")).toArray()) {
            if (const auto role = roleNamed(v.toString())) {
                roles.append(*role);
            } else {
                // Only the unknown role is skipped; the account is still added with its remaining
                // roles, possibly none.
                qCCritical(lcSandbox) << "sandbox seed: unknown role" << v.toString();
            }
        }
        const QString user = textIn(row, "user");
        const qint64 id = idIn(row, "userId");
        records.accounts.append({user, password, id, tokenOf(id), urlOfAccounts(), mailOf(user),
                                 textIn(row, "realName"), textIn(row, "tel"), roles,
                                 row.value(QLatin1String("asksAuthorization")).toBool()});
    });
    // Assigned even when the key is missing, which sets it to 0.
    records.nextUserId = idIn(file, "firstRegisteredUserId");
}

} // namespace sandbox
