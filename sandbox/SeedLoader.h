#pragma once
// Reads the seed's listed records (school.json, accounts.json) into the seed rows. One
// function per section: a new kind of record gets a loader here, a new record only a row in
// its file.
#include <QJsonObject>

namespace sandbox
{

struct SeedRecords;

class SeedLoader
{
public:
    // "school", "grades", "classes", "teachers", "students", "parents".
    static void loadSchool(const QJsonObject& file, SeedRecords& records);
    // "accounts" (each with the seed password) and "firstRegisteredUserId".
    static void loadAccounts(const QJsonObject& file, SeedRecords& records);

    // The mail address every seed account gets, and its token.
    static QString mailOf(const QString& user);
    static QString tokenOf(qint64 userId);
    static QString urlOfAccounts();
};

} // namespace sandbox
