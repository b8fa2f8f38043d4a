/*
 * Builds an activity from the map of a decoded reply. The text members go through a table that
 * ties each reply key to a getter and a setter, so one fill call covers them all; the two integer
 * members are read one by one afterwards.
 */
#include "messages/DetailActivityModel.h"

#include "session/RecordField.h"

#include <array>

namespace
{
using Field = RecordField<DetailActivityModel>;

// The texts of the reply; a missing or null value stays empty, a number becomes its text.
const std::array<Field, 7> kTextFields = {
    Field::text("class_ids", &DetailActivityModel::class_ids, &DetailActivityModel::setClass_ids),
    Field::text("class_names", &DetailActivityModel::class_names,
                &DetailActivityModel::setClass_names),
    Field::text("plan_time", &DetailActivityModel::plan_time, &DetailActivityModel::setPlan_time),
    Field::text("group_ids", &DetailActivityModel::group_ids, &DetailActivityModel::setGroup_ids),
    Field::text("title", &DetailActivityModel::title, &DetailActivityModel::setTitle),
    Field::text("context", &DetailActivityModel::context, &DetailActivityModel::setContext),
    Field::text("mes_pic", &DetailActivityModel::mes_pic, &DetailActivityModel::setMes_pic),
};
} // namespace

std::shared_ptr<DetailActivityModel> DetailActivityModel::fromDictionary(const QVariantMap& d)
{
    auto model = std::make_shared<DetailActivityModel>();
    RecordFields::fill(*model, std::span<const Field>(kTextFields), d, QString());
    // toInt gives 0 for a missing, null or non-numeric value, which is also the member's initial
    // value.
    model->setMes(d.value(QStringLiteral("mes")).toInt());
    model->setObj_type(d.value(QStringLiteral("obj_type")).toInt());
    return model;
}
