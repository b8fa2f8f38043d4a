#include "location/model/ChildrenModel.h"

#include "geo/CoordinateConverter.h"
#include "session/ReplyValue.h"
#include "terminal/model/TerminalRows.h"

#include <array>

namespace
{
// A text field: the text, a number's digits, or the empty text for none and JSON null.
QString textOf(const QVariantMap& row, const char* key)
{
    const QString text = ReplyValue::textFrom(row.value(QLatin1String(key)));
    return text.isNull() ? QStringLiteral("") : text;
}

double numberOf(const QVariantMap& row, const char* key)
{
    const QVariant number = ReplyValue::numberFrom(row.value(QLatin1String(key)));
    return number.isValid() ? number.toDouble() : 0.0;
}

qint64 integerOf(const QVariantMap& row, const char* key)
{
    return static_cast<qint64>(numberOf(row, key));
}

bool boolOf(const QVariantMap& row, const char* key)
{
    const QVariant value = row.value(QLatin1String(key));
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") ||
               text.toDouble() != 0.0;
    }
    return numberOf(row, key) != 0.0;
}

// A watch reports its product profile as its kind; other terminals their form.
qint32 kindOf(const QVariantMap& row)
{
    const qint64 type = integerOf(row, "type");
    return static_cast<qint32>(type == 2 ? integerOf(row, "product_type_id") : type);
}

void fillCommon(ChildrenModel& child, const QVariantMap& row)
{
    TerminalModel& t = child.terminalModel;
    t.IMEIText = ReplyValue::textFrom(row.value(QStringLiteral("imei")));
    t.addressText = textOf(row, "addr");
    t.battery = static_cast<quint32>(integerOf(row, "bat"));
    t.distance = static_cast<float>(numberOf(row, "distance"));
    t.outSchool = boolOf(row, "io");
    t.latitude = static_cast<float>(numberOf(row, "lat_baidu"));
    t.longitude = static_cast<float>(numberOf(row, "lng_baidu"));
    t.nameText = textOf(row, "name");
    t.positionTypeText = textOf(row, "position_type");
    t.reportTimeText = textOf(row, "report_time");
    t.status = static_cast<qint32>(integerOf(row, "status"));

    child.schoolId = static_cast<quint32>(integerOf(row, "school_id"));
    child.gradeNameText = textOf(row, "grade_name");
    child.classId = static_cast<quint32>(integerOf(row, "class_id"));
    child.realNameText = textOf(row, "real_name");
    child.studyTypeText = textOf(row, "student_type_name");
    child.telphoneText = textOf(row, "tel");
    child.setGradeTypeText(row.value(QStringLiteral("grade_type_id")));
    child.classNameText = textOf(row, "class_name");
    child.childId = static_cast<quint32>(integerOf(row, "uid_child"));
}
} // namespace

bool TerminalModel::isBaseStationFix() const
{
    return positionTypeText.contains(QStringLiteral("基站"));
}

ChildrenModel::ChildrenModel()
    : realNameText(QStringLiteral("")), classNameText(QStringLiteral("")),
      gradeNameText(QStringLiteral("")), telphoneText(QStringLiteral("")),
      studyTypeText(QStringLiteral(""))
{
    setGradeTypeText(QStringLiteral(""));
}

void ChildrenModel::setGradeTypeText(const QVariant& value)
{
    static const std::array<const char*, 6> stages = {"幼儿园", "小", "初", "高", "职", "其它"};
    const QVariant number = ReplyValue::numberFrom(value);
    const qint64 stage = number.isValid() ? static_cast<qint64>(number.toDouble()) : 0;
    if (stage >= 0 && stage < static_cast<qint64>(stages.size())) {
        m_gradeTypeText = QString::fromUtf8(stages[static_cast<size_t>(stage)]);
    } else {
        m_gradeTypeText = ReplyValue::textFrom(value);
    }
}

QString ChildrenModel::classText() const
{
    return classText(gradeTypeText(), gradeNameText, classNameText);
}

QString ChildrenModel::classText(const QString& gradeType, const QString& gradeName,
                                 const QString& className)
{
    const QString grade = className.startsWith(gradeName) ? QString() : gradeName;
    const QString suffix =
        className.endsWith(QStringLiteral("班")) ? QString() : QStringLiteral("班");
    return gradeType + grade + className + suffix;
}

bool ChildrenModel::isGPSTypeData() const
{
    return !terminalModel.positionTypeText.isNull() && !terminalModel.isBaseStationFix();
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromPositionRow(const QVariantMap& row)
{
    auto child = std::make_shared<ChildrenModel>();
    fillCommon(*child, row);
    if (row.contains(QStringLiteral("type"))) {
        child->terminalModel.terminalType = kindOf(row);
    }
    if (child->realNameText.isEmpty()) {
        child->realNameText = child->terminalModel.nameText;
    }
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromListRow(const QVariantMap& row)
{
    auto child = std::make_shared<ChildrenModel>();
    fillCommon(*child, row);
    if (row.contains(QStringLiteral("type"))) {
        child->terminalModel.terminalType = static_cast<qint32>(integerOf(row, "type"));
    }
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromTerminalRow(const CGIMEIModel& row)
{
    const QVariantMap map{{QStringLiteral("bind_child_uid"), row.bind_child_uid},
                          {QStringLiteral("type"), row.type},
                          {QStringLiteral("product_type_id"), row.product_type_id}};
    const auto childId = static_cast<quint32>(integerOf(map, "bind_child_uid"));
    if (childId == 0) {
        return nullptr;
    }
    auto child = std::make_shared<ChildrenModel>();
    child->childId = childId;
    TerminalModel& t = child->terminalModel;
    t.terminalType = kindOf(map);
    t.nameText = row.terminal_name.isNull() ? QStringLiteral("") : row.terminal_name;
    t.battery = static_cast<quint32>(ReplyValue::numberFrom(row.bat).toDouble());
    t.IMEIText = row.imei;
    child->telphoneText = row.tel.isNull() ? QStringLiteral("") : row.tel;
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromSearchRow(const QVariantMap& row)
{
    auto child = std::make_shared<ChildrenModel>();
    TerminalModel& t = child->terminalModel;
    t.IMEIText = ReplyValue::textFrom(row.value(QStringLiteral("IMEI")));
    t.addressText = textOf(row, "addr");
    t.battery = static_cast<quint32>(integerOf(row, "bat"));
    t.distance = static_cast<float>(numberOf(row, "distance"));
    t.outSchool = boolOf(row, "io");
    t.nameText = textOf(row, "name");
    t.positionTypeText = textOf(row, "position_type");
    t.reportTimeText = textOf(row, "report_time");
    t.status = static_cast<qint32>(integerOf(row, "status"));
    if (boolOf(row, "changed")) {
        t.latitude = static_cast<float>(numberOf(row, "lat_baidu"));
        t.longitude = static_cast<float>(numberOf(row, "lng_baidu"));
    } else {
        const MapCoordinate service =
            CoordinateConverter::wgs84ToBd09({numberOf(row, "lat"), numberOf(row, "lng")});
        t.latitude = static_cast<float>(service.latitude);
        t.longitude = static_cast<float>(service.longitude);
    }
    child->schoolId = static_cast<quint32>(integerOf(row, "school_id"));
    child->gradeNameText = textOf(row, "grade_name");
    child->classId = static_cast<quint32>(integerOf(row, "class_id"));
    child->gradeId = static_cast<quint32>(integerOf(row, "grade_id"));
    child->realNameText = textOf(row, "student_name");
    child->studyTypeText =
        integerOf(row, "flag") != 0 ? QStringLiteral("住校") : QStringLiteral("走读");
    child->telphoneText = textOf(row, "tel");
    child->setGradeTypeText(row.value(QStringLiteral("grade_type_id")));
    child->classNameText = textOf(row, "class_name");
    child->childId = static_cast<quint32>(integerOf(row, "student_id"));
    return child;
}
