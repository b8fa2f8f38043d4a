/*
 * Builds a class record from a reply map or an archive map and derives sortable numbers from its
 * Chinese class and grade names. The name setters store a name and its number together, which
 * keeps the two in step. Reading an archive goes through the reply path first, as the keys are the
 * same, and then lets the stored numbers replace the derived ones.
 */
#include "messages/ContactsClassInfoModel.h"

#include "session/ClassLabel.h"
#include "session/ReplyValue.h"

namespace
{
// The integer value of the leading digits, after leading blanks and an optional sign; 0 when
// there are none (the C library's reading of a number at the start of a text).
qint64 leadingInteger(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        // The limit leaves room for one more digit: at or below it, value * 10 + 9 still fits in
        // qint64.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10) {
            break; // a longer run of digits than any class number: keep what was read
        }
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}
} // namespace

ContactsClassInfoModel ContactsClassInfoModel::fromDictionary(const QVariantMap& d)
{
    ContactsClassInfoModel model;
    model.class_id = ReplyValue::numberFrom(d.value(QStringLiteral("class_id")));
    model.grade_id = ReplyValue::numberFrom(d.value(QStringLiteral("grade_id")));
    model.grade_type_id = ReplyValue::numberFrom(d.value(QStringLiteral("grade_type_id")));
    model.school_id = ReplyValue::numberFrom(d.value(QStringLiteral("school_id")));
    model.setClass_name(ReplyValue::textFrom(d.value(QStringLiteral("class_name"))));
    model.setGrade_name(ReplyValue::textFrom(d.value(QStringLiteral("grade_name"))));
    return model;
}

QVariantMap ContactsClassInfoModel::toArchive() const
{
    QVariantMap a;
    // Invalid values are left out, so an id that was never set has no key in the archive.
    const auto put = [&a](const char* key, const QVariant& value) {
        if (value.isValid()) {
            a.insert(QLatin1String(key), value);
        }
    };
    put("class_id", class_id);
    put("grade_id", grade_id);
    put("grade_type_id", grade_type_id);
    put("school_id", school_id);
    put("class_name", m_class_name);
    put("grade_name", m_grade_name);
    // Stored for completeness of the map; fromArchive does not take it back, since it follows from
    // the two names.
    put("real_name", real_name());
    put("class_number", m_class_number);
    put("grade_number", m_grade_number);
    return a;
}

ContactsClassInfoModel ContactsClassInfoModel::fromArchive(const QVariantMap& a)
{
    ContactsClassInfoModel model = fromDictionary(a);
    bool ok = false;
    const qint64 classNumber = a.value(QStringLiteral("class_number")).toLongLong(&ok);
    // A missing or non-numeric entry leaves ok false, and the number derived from the name stays.
    if (ok) {
        model.m_class_number = classNumber;
    }
    const qint64 gradeNumber = a.value(QStringLiteral("grade_number")).toLongLong(&ok);
    if (ok) {
        model.m_grade_number = gradeNumber;
    }
    return model;
}

void ContactsClassInfoModel::setClass_name(const QString& value)
{
    m_class_name = value;
    m_class_number = classNumberFromName(value);
}

void ContactsClassInfoModel::setGrade_name(const QString& value)
{
    m_grade_name = value;
    m_grade_number = gradeNumberFromName(value);
}

QString ContactsClassInfoModel::real_name() const
{
    return ClassLabel::of(m_grade_name, m_class_name, QStringLiteral(" "));
}

// "3班" becomes "3" and gives 3. "三班" has no leading ASCII digit, so it reads as 0 and becomes
// 9999; "0班" ends up there as well, because 0 stands for "no number".
qint64 ContactsClassInfoModel::classNumberFromName(const QString& name)
{
    const qint64 number = leadingInteger(QString(name).remove(QStringLiteral("班")));
    return number != 0 ? number : 9999;
}

// The stage words and blanks are removed first so that the digits come to the front: "小 1" becomes
// "1" and gives 1. The 9999 depends on the digit test and not on the value, so unlike in a class
// name a 0 stays 0.
qint64 ContactsClassInfoModel::gradeNumberFromName(const QString& name)
{
    bool hasDigit = false;
    for (QChar c : name) {
        hasDigit = hasDigit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    QString rest = name;
    for (const char* part : {"小", "初", "高", "幼儿园", "值", "其他", " "}) {
        rest.remove(QString::fromUtf8(part));
    }
    return hasDigit ? leadingInteger(rest) : 9999;
}
