#include "messages/DetailActivityModel.h"

namespace
{
// Texts may come as numbers; a missing or null value stays empty.
QString text(const QVariantMap& d, const char* key)
{
    const QVariant v = d.value(QLatin1String(key));
    return v.isNull() ? QString() : v.toString();
}
} // namespace

std::shared_ptr<DetailActivityModel> DetailActivityModel::fromDictionary(const QVariantMap& d)
{
    auto model = std::make_shared<DetailActivityModel>();
    model->setClass_ids(text(d, "class_ids"));
    model->setClass_names(text(d, "class_names"));
    model->setPlan_time(text(d, "plan_time"));
    model->setGroup_ids(text(d, "group_ids"));
    model->setTitle(text(d, "title"));
    model->setContext(text(d, "context"));
    model->setMes(d.value(QStringLiteral("mes")).toInt());
    model->setMes_pic(text(d, "mes_pic"));
    model->setObj_type(d.value(QStringLiteral("obj_type")).toInt());
    return model;
}
