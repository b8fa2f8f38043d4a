/*
 * Builds a grade and its classes from a reply or an archive, leaving the work on each class to
 * DetailClassModel. Only the archive carries the open and check flags.
 */
#include "session/GradeGroupModel.h"

#include "session/ReplyValue.h"

#include <QVariantList>

std::shared_ptr<GradeGroupModel> GradeGroupModel::fromDictionary(const QVariantMap& dictionary)
{
    auto model = std::make_shared<GradeGroupModel>();
    // Reply order is kept. A missing "group" gives a grade without classes, and an element that is
    // not a map still adds a class with unset fields.
    for (const QVariant& item : dictionary.value(QStringLiteral("group")).toList()) {
        model->m_group.append(DetailClassModel::fromDictionary(item.toMap()));
    }
    model->m_group_name = ReplyValue::textFrom(dictionary.value(QStringLiteral("group_name")));
    return model;
}

QVariantMap GradeGroupModel::encodeWithCoder() const
{
    QVariantList classes;
    for (const auto& item : m_group) {
        // Archiving the class itself, not its pointer, gives a restored grade its own class
        // objects, so marking one there leaves the original alone. Entries must not be null.
        classes.append(item->encodeWithCoder());
    }
    return {{QStringLiteral("group"), classes},
            {QStringLiteral("group_name"), m_group_name},
            {QStringLiteral("open"), m_open},
            {QStringLiteral("check"), m_check}};
}

std::shared_ptr<GradeGroupModel> GradeGroupModel::initWithCoder(const QVariantMap& coder)
{
    auto model = std::make_shared<GradeGroupModel>();
    for (const QVariant& item : coder.value(QStringLiteral("group")).toList()) {
        model->m_group.append(DetailClassModel::initWithCoder(item.toMap()));
    }
    model->m_group_name = coder.value(QStringLiteral("group_name")).toString();
    model->m_open = coder.value(QStringLiteral("open")).toInt() != 0;
    model->m_check = coder.value(QStringLiteral("check")).toInt() != 0;
    return model;
}
