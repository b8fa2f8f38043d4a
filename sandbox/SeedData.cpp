#include "sandbox/SeedData.h"

namespace sandbox
{

SeedData::SeedData()
{
    accounts_.append({QStringLiteral("teacher"), QStringLiteral("123456"), 1001,
                      QStringLiteral("sandbox-token"), QStringLiteral("http://127.0.0.1/")});
}

const SeedAccount* SeedData::account(const QString& user) const
{
    for (const SeedAccount& a : accounts_) {
        if (a.user == user) {
            return &a;
        }
    }
    return nullptr;
}

} // namespace sandbox
