/*
 * Holds the granted ids behind a mutex and converts them from a reply and to and from the archive,
 * keeping "no list" apart from an empty list throughout.
 */
#include "session/FeatureRightsModel.h"

namespace
{
const QString kContextKey = QStringLiteral("context");
const QString kContextStorage = QStringLiteral("_context");
} // namespace

std::optional<QVariantList> FeatureRightsModel::listFrom(const QVariant& value)
{
    // The type is tested because toList() alone would turn a missing or wrong value into an empty
    // list, which would pass for loaded rights.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        return value.toList();
    }
    return std::nullopt;
}

std::shared_ptr<FeatureRightsModel>
FeatureRightsModel::fromDictionary(const QVariantMap& dictionary)
{
    auto model = std::make_shared<FeatureRightsModel>();
    model->setContext(listFrom(dictionary.value(kContextKey)));
    return model;
}

void FeatureRightsModel::encodeWithCoder(QVariantMap& coder) const
{
    // Works on a copy taken under the lock. With no list the key is left out, so restoring gives
    // none again.
    if (const auto list = context()) {
        coder.insert(kContextStorage, *list);
    }
}

std::shared_ptr<FeatureRightsModel> FeatureRightsModel::initWithCoder(const QVariantMap& coder)
{
    auto model = std::make_shared<FeatureRightsModel>();
    model->setContext(listFrom(coder.value(kContextStorage)));
    return model;
}

std::optional<QVariantList> FeatureRightsModel::context() const
{
    std::lock_guard lock(m_mutex);
    return m_context;
}

void FeatureRightsModel::setContext(const std::optional<QVariantList>& value)
{
    std::lock_guard lock(m_mutex);
    m_context = value;
}
