#include "session/LeaveNoteModel.h"

#include "session/ReplyValue.h"

#include <algorithm>
#include <array>

namespace
{
using Model = LeaveNoteModel;
using Setter = void (*)(Model&, const QVariant&);

template <QString Model::*field> void text(Model& m, const QVariant& v)
{
    m.*field = ReplyValue::textFrom(v);
}

template <qint32 Model::*field> void number(Model& m, const QVariant& v)
{
    m.*field = ReplyValue::int32From(v);
}

struct Key {
    QString name;
    Setter set;
};

// Sorted as the dictionary's keys are, so one walk over both finds every field: a page holds
// hundreds of notes, and a key looked up by name would be made and compared a dozen times each.
const std::array<Key, 12>& keys()
{
    static const std::array<Key, 12> sorted = [] {
        std::array<Key, 12> k{{
            {QStringLiteral("student_name"), &text<&Model::student_name>},
            {QStringLiteral("class_id"), &number<&Model::class_id>},
            {QStringLiteral("remark"), &text<&Model::remark>},
            {QStringLiteral("id"), &number<&Model::id>},
            {QStringLiteral("status"), &number<&Model::status>},
            {QStringLiteral("uid_student"), &number<&Model::uid_student>},
            {QStringLiteral("uid_auditing"), &number<&Model::uid_auditing>},
            {QStringLiteral("auditer_name"), &text<&Model::auditer_name>},
            {QStringLiteral("start_time"), &text<&Model::start_time>},
            {QStringLiteral("end_time"), &text<&Model::end_time>},
            {QStringLiteral("leave_date"), &text<&Model::leave_date>},
            {QStringLiteral("tel"), &text<&Model::tel>},
        }};
        std::sort(k.begin(), k.end(), [](const Key& a, const Key& b) { return a.name < b.name; });
        return k;
    }();
    return sorted;
}
} // namespace

LeaveNoteModel LeaveNoteModel::fromDictionary(const QVariantMap& d)
{
    // A missing key leaves its field as a missing value would set it: empty, or 0.
    LeaveNoteModel m;
    const auto& fields = keys();
    auto field = fields.begin();
    for (auto it = d.constBegin(); it != d.constEnd() && field != fields.end(); ++it) {
        while (field != fields.end() && field->name < it.key()) {
            ++field;
        }
        if (field != fields.end() && field->name == it.key()) {
            field->set(m, it.value());
            ++field;
        }
    }
    return m;
}
