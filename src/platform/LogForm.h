#pragma once
// The text form in which lists and dictionaries are written to the log, so that Chinese text in
// them shows as characters: a list as its count and one element a line, a dictionary as one
// "key" = value line a key. Nested lists and dictionaries take the same form.
#include <QString>
#include <QVariant>

namespace platform
{
// "<count> (\n" then "\t<element>, \n" for each element, then ")".
QString logForm(const QVariantList& list);
// "{\t\n " then "\t \"<key>\" = <value>,\n" for each key, then "}".
QString logForm(const QVariantMap& map);
// A list or a dictionary in its form above; any other value as its text.
QString logForm(const QVariant& value);
} // namespace platform
