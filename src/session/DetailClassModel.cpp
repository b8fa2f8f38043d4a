/*
 * Fills a class record from two sources with different rules. Reply dictionaries go through
 * ReplyValue, which evens out numbers and texts, while the model's own archive is read back with
 * plain QVariant conversions. Passing encodeWithCoder()'s result to initWithCoder() gives an
 * independent copy, so both must use the same keys.
 */
#include "session/DetailClassModel.h"

#include "session/ReplyValue.h"

namespace
{

QString textOf(const QVariantMap& map, const char* key)
{
    return ReplyValue::textFrom(map.value(QLatin1String(key)));
}

} // namespace

std::shared_ptr<DetailClassModel> DetailClassModel::fromDictionary(const QVariantMap& dictionary)
{
    // The choosers' mark is not read from the reply, so a freshly mapped class starts unchosen.
    auto model = std::make_shared<DetailClassModel>();
    model->m_class_id = textOf(dictionary, "class_id");
    model->m_class_name = textOf(dictionary, "class_name");
    model->m_grade_id = textOf(dictionary, "grade_id");
    model->m_grade_name = textOf(dictionary, "grade_name");
    model->m_grade_type_id = qint32(
        ReplyValue::numberFrom(dictionary.value(QStringLiteral("grade_type_id"))).toLongLong());
    model->m_school_id = textOf(dictionary, "school_id");
    return model;
}

QVariantMap DetailClassModel::encodeWithCoder() const
{
    QVariantMap coder;
    coder.insert(QStringLiteral("class_id"), m_class_id);
    coder.insert(QStringLiteral("class_name"), m_class_name);
    coder.insert(QStringLiteral("grade_id"), m_grade_id);
    coder.insert(QStringLiteral("grade_name"), m_grade_name);
    coder.insert(QStringLiteral("grade_type_id"), m_grade_type_id);
    coder.insert(QStringLiteral("school_id"), m_school_id);
    // Archived along with the reply's fields so that a copy keeps the user's selection.
    coder.insert(QStringLiteral("choose"), m_choose);
    return coder;
}

std::shared_ptr<DetailClassModel> DetailClassModel::initWithCoder(const QVariantMap& coder)
{
    auto model = std::make_shared<DetailClassModel>();
    model->m_class_id = coder.value(QStringLiteral("class_id")).toString();
    model->m_class_name = coder.value(QStringLiteral("class_name")).toString();
    model->m_grade_id = coder.value(QStringLiteral("grade_id")).toString();
    model->m_grade_name = coder.value(QStringLiteral("grade_name")).toString();
    model->m_grade_type_id = coder.value(QStringLiteral("grade_type_id")).toInt();
    model->m_school_id = coder.value(QStringLiteral("school_id")).toString();
    // A stored true converts to 1 and comes back as true; a missing key gives 0, hence unchosen.
    model->m_choose = coder.value(QStringLiteral("choose")).toInt() != 0;
    return model;
}
