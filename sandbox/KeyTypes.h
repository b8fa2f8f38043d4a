#pragma once
// The type the service reads each context key of a request as. A service that reads "uid" as
// text refuses a number in its place (and one that reads a count refuses text), so the
// sandbox refuses such a request the same way: a client that sends a key of the wrong type
// fails against the sandbox as it would against the service.
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace sandbox
{

enum class KeyType { Text, Number };

struct KeyRule {
    const char* key;
    KeyType type;
};

struct PairKeyRules {
    int command = 0;
    int command2 = 0;
    QList<KeyRule> keys; // keys the pair's rules do not name are not checked
};

class KeyTypes
{
public:
    KeyTypes() = delete;

    // The rules of the pairs whose key types are checked.
    static const QList<PairKeyRules>& table();
    // One line per context key of the request whose type breaks its pair's rules, as
    // "4/6 uid: a number where text belongs"; empty when the request keeps them.
    static QStringList faults(const QVariantMap& request);
    // The reply context of a refused request.
    static QVariantMap refusal(const QStringList& faults);
};

} // namespace sandbox
