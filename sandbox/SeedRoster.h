#pragma once
// The bulk of the seed school, generated from roster.json: the students of the listed classes,
// a parent (with an account) for every student of the school who has none, and a head teacher
// for every class no teacher teaches. Names are drawn from the file's surnames and given
// names, so they vary across the pinyin alphabet and repeat now and then; the file's
// namesakes put the same name into several classes on purpose.
#include <QJsonObject>

namespace sandbox
{

struct SeedRecords;

class SeedRoster
{
public:
    // Appends to records, which already hold the school, its classes and the listed rows.
    static void generate(const QJsonObject& description, SeedRecords& records);
};

} // namespace sandbox
