/*
 * Holds one list and converts it from a reply's dictionary and to and from its archived map, which
 * use different keys. Both ways in go through listFrom, and the getter hands out a copy made under
 * the mutex.
 */
#include "session/CGPermissionResultModel.h"

namespace
{
const QString kContextKey = QStringLiteral("context");
const QString kContextStorage = QStringLiteral("_context");
} // namespace

std::optional<QVariantList> CGPermissionResultModel::listFrom(const QVariant& value)
{
    // A list of texts may come as a QStringList, which toList converts; any other type, or a
    // missing key, gives none.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        return value.toList();
    }
    return std::nullopt;
}

std::shared_ptr<CGPermissionResultModel>
CGPermissionResultModel::fromDictionary(const QVariantMap& dictionary)
{
    auto model = std::make_shared<CGPermissionResultModel>();
    model->setContext(listFrom(dictionary.value(kContextKey)));
    return model;
}

void CGPermissionResultModel::encodeWithCoder(QVariantMap& coder) const
{
    // None writes no key and so decodes as none again, while an empty list is stored and stays an
    // empty list.
    if (const auto list = context()) {
        coder.insert(kContextStorage, *list);
    }
}

std::shared_ptr<CGPermissionResultModel>
CGPermissionResultModel::initWithCoder(const QVariantMap& coder)
{
    auto model = std::make_shared<CGPermissionResultModel>();
    model->setContext(listFrom(coder.value(kContextStorage)));
    return model;
}

std::optional<QVariantList> CGPermissionResultModel::context() const
{
    std::lock_guard lock(m_mutex);
    return m_context;
}

void CGPermissionResultModel::setContext(const std::optional<QVariantList>& value)
{
    std::lock_guard lock(m_mutex);
    m_context = value;
}
