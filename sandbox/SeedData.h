#pragma once
// The sandbox's seed rows, held in memory: the accounts that can log in, and later the
// school, its classes and the records the handlers answer from.
#include <QList>
#include <QString>

namespace sandbox
{

struct SeedAccount {
    QString user;
    QString password; // plain text; clients send a digest of it
    int userId = 0;   // what a successful login answers as "res"
    QString token;
    QString url;
};

class SeedData
{
public:
    SeedData();

    const QList<SeedAccount>& accounts() const { return accounts_; }
    const SeedAccount* account(const QString& user) const; // nullptr when unknown

private:
    QList<SeedAccount> accounts_;
};

} // namespace sandbox
