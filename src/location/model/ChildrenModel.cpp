/*
 * Turns four kinds of service row into a child with its terminal. Values are read through the
 * small converters at the top, which give empty text, zero or false for what is missing, so a
 * sparse row still yields a model. Position and list rows share fillCommon; search rows share just
 * the terminal's state with them, because they name the IMEI, the pupil and the position
 * differently. Terminal rows carry no position and are the one kind that can yield no model.
 */
#include "location/model/ChildrenModel.h"

#include "location/model/ChildRowFields.h"

#include "geo/CoordinateConverter.h"
#include "session/ReplyValue.h"
#include "terminal/model/TerminalRows.h"

#include <array>

namespace
{
// A text field: the text, a number's digits, or the empty text for none and JSON null.
QString textOf(const ChildRowFields& row, ChildRowFields::Key key)
{
    const QString text = ReplyValue::textFrom(row[key]);
    return text.isNull() ? QStringLiteral("") : text;
}

double numberOf(const ChildRowFields& row, ChildRowFields::Key key)
{
    const QVariant number = ReplyValue::numberFrom(row[key]);
    return number.isValid() ? number.toDouble() : 0.0;
}

qint64 integerOf(const ChildRowFields& row, ChildRowFields::Key key)
{
    // The number passes through a double, so whole numbers are exact up to 2^53 and a fraction is
    // cut toward zero: 2.9 gives 2.
    return static_cast<qint64>(numberOf(row, key));
}

bool boolOf(const ChildRowFields& row, ChildRowFields::Key key)
{
    const QVariant& value = row[key];
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") ||
               text.toDouble() != 0.0;
    }
    return numberOf(row, key) != 0.0;
}

// A watch reports its product profile as its kind; other terminals their form.
qint32 kindOf(const ChildRowFields& row)
{
    const qint64 type = integerOf(row, ChildRowFields::kType);
    // Type 2 with product_type_id 7 gives 7, and type 3 gives 3 whatever the profile says. Type 2
    // without a profile gives 0.
    return static_cast<qint32>(type == 2 ? integerOf(row, ChildRowFields::kProductTypeId) : type);
}

// The terminal's state as every kind of row names it.
void fillTerminalState(TerminalModel& t, const ChildRowFields& row)
{
    // The IMEI and the coordinates are left to the callers, whose rows name them differently.
    t.addressText = textOf(row, ChildRowFields::kAddr);
    t.battery = static_cast<quint32>(integerOf(row, ChildRowFields::kBat));
    t.distance = static_cast<float>(numberOf(row, ChildRowFields::kDistance));
    t.outSchool = boolOf(row, ChildRowFields::kIo);
    t.nameText = textOf(row, ChildRowFields::kName);
    t.positionTypeText = textOf(row, ChildRowFields::kPositionType);
    t.reportTimeText = textOf(row, ChildRowFields::kReportTime);
    t.status = static_cast<qint32>(integerOf(row, ChildRowFields::kStatus));
}

// Leaves gradeId and the terminal type as they were; the two callers set the type themselves,
// since they read it differently.
void fillCommon(ChildrenModel& child, const ChildRowFields& row)
{
    TerminalModel& t = child.terminalModel;
    // Read without textOf, so a row without an IMEI can leave this null where the other texts are
    // empty; test it with isEmpty().
    t.IMEIText = ReplyValue::textFrom(row[ChildRowFields::kImei]);
    fillTerminalState(t, row);
    t.latitude = static_cast<float>(numberOf(row, ChildRowFields::kLatBaidu));
    t.longitude = static_cast<float>(numberOf(row, ChildRowFields::kLngBaidu));

    child.schoolId = static_cast<quint32>(integerOf(row, ChildRowFields::kSchoolId));
    child.gradeNameText = textOf(row, ChildRowFields::kGradeName);
    child.classId = static_cast<quint32>(integerOf(row, ChildRowFields::kClassId));
    child.realNameText = textOf(row, ChildRowFields::kRealName);
    child.studyTypeText = textOf(row, ChildRowFields::kStudentTypeName);
    child.telphoneText = textOf(row, ChildRowFields::kTel);
    child.setGradeTypeText(row[ChildRowFields::kGradeTypeId]);
    child.classNameText = textOf(row, ChildRowFields::kClassName);
    child.childId = static_cast<quint32>(integerOf(row, ChildRowFields::kUidChild));
}
} // namespace

bool TerminalModel::isBaseStationFix() const
{
    // Matches the word anywhere in the text; a null text contains nothing and gives false.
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
    // Made once: every row of a list names one of them.
    static const std::array<QString, 6> stages = {QStringLiteral("幼儿园"), QStringLiteral("小"),
                                                  QStringLiteral("初"),     QStringLiteral("高"),
                                                  QStringLiteral("职"),     QStringLiteral("其它")};
    const QVariant number = ReplyValue::numberFrom(value);
    // A fraction is cut before the lookup, so 2.7 reads as stage 2, "初". 7 is past the table and
    // keeps its own text.
    const qint64 stage = number.isValid() ? static_cast<qint64>(number.toDouble()) : 0;
    // The range is tested while the number is still signed; cast to size_t first, -1 would become
    // a huge index.
    if (stage >= 0 && stage < static_cast<qint64>(stages.size())) {
        m_gradeTypeText = stages[static_cast<size_t>(stage)];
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
    // With stage "小" and grade "三年级", the class names "2班" and "三年级2" both give "小三年级2班": the
    // first gets the grade put before it, the second already has it and gets the 班. An empty grade
    // counts as already there and adds nothing.
    const QString grade = className.startsWith(gradeName) ? QString() : gradeName;
    const QString suffix =
        className.endsWith(QStringLiteral("班")) ? QString() : QStringLiteral("班");
    return gradeType + grade + className + suffix;
}

bool ChildrenModel::isGPSTypeData() const
{
    // Null and empty differ here: a new model's null type gives false, while a row filled without
    // a position_type leaves empty text and gives true. Replacing isNull() with isEmpty() would
    // change the answer for those rows.
    return !terminalModel.positionTypeText.isNull() && !terminalModel.isBaseStationFix();
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromPositionRow(const QVariantMap& map)
{
    const ChildRowFields row(map);
    auto child = std::make_shared<ChildrenModel>();
    fillCommon(*child, row);
    if (row.has(ChildRowFields::kType)) {
        child->terminalModel.terminalType = kindOf(row);
    }
    // Runs after fillCommon, which sets both names; a row without real_name then shows the
    // terminal's name.
    if (child->realNameText.isEmpty()) {
        child->realNameText = child->terminalModel.nameText;
    }
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromListRow(const QVariantMap& map)
{
    return fromListRow(ChildRowFields(map));
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromListRow(const ChildRowFields& row)
{
    auto child = std::make_shared<ChildrenModel>();
    fillCommon(*child, row);
    if (row.has(ChildRowFields::kType)) {
        // A type of 2 stays 2 here, where fromPositionRow would store the product profile, so the
        // meaning of terminalType depends on the fill that made the model.
        child->terminalModel.terminalType =
            static_cast<qint32>(integerOf(row, ChildRowFields::kType));
    }
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromTerminalRow(const TerminalRowModel& row)
{
    const QVariantMap map{{QStringLiteral("bind_child_uid"), row.bind_child_uid},
                          {QStringLiteral("type"), row.type},
                          {QStringLiteral("product_type_id"), row.product_type_id}};
    // Sending these three values through ChildRowFields gives them the same conversions as the
    // other fills.
    const ChildRowFields values(map);
    const auto childId = static_cast<quint32>(integerOf(values, ChildRowFields::kBindChildUid));
    // Zero also stands for a missing or unreadable id, so such a row counts as bound to no child;
    // callers must check for null.
    if (childId == 0) {
        return nullptr;
    }
    auto child = std::make_shared<ChildrenModel>();
    child->childId = childId;
    // The position stays 0, 0 and the position type null, so isGPSTypeData() is false for this
    // model until a type is set.
    TerminalModel& t = child->terminalModel;
    t.terminalType = kindOf(values);
    t.nameText = row.terminal_name.isNull() ? QStringLiteral("") : row.terminal_name;
    // Needs no validity check: an invalid QVariant converts to 0.0.
    t.battery = static_cast<quint32>(ReplyValue::numberFrom(row.bat).toDouble());
    t.IMEIText = row.imei;
    child->telphoneText = row.tel.isNull() ? QStringLiteral("") : row.tel;
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromSearchRow(const QVariantMap& map)
{
    const ChildRowFields row(map);
    auto child = std::make_shared<ChildrenModel>();
    TerminalModel& t = child->terminalModel;
    t.IMEIText = ReplyValue::textFrom(row[ChildRowFields::kImeiUpper]);
    fillTerminalState(t, row);
    // A changed row is taken as it is, because converting it again would shift the position a
    // second time.
    if (boolOf(row, ChildRowFields::kChanged)) {
        t.latitude = static_cast<float>(numberOf(row, ChildRowFields::kLatBaidu));
        t.longitude = static_cast<float>(numberOf(row, ChildRowFields::kLngBaidu));
    } else {
        const MapCoordinate service = CoordinateConverter::wgs84ToBd09(
            {numberOf(row, ChildRowFields::kLat), numberOf(row, ChildRowFields::kLng)});
        // Narrowed to float after the conversion, so that the datum shift is computed in double
        // precision.
        t.latitude = static_cast<float>(service.latitude);
        t.longitude = static_cast<float>(service.longitude);
    }
    child->schoolId = static_cast<quint32>(integerOf(row, ChildRowFields::kSchoolId));
    child->gradeNameText = textOf(row, ChildRowFields::kGradeName);
    child->classId = static_cast<quint32>(integerOf(row, ChildRowFields::kClassId));
    child->gradeId = static_cast<quint32>(integerOf(row, ChildRowFields::kGradeId));
    child->realNameText = textOf(row, ChildRowFields::kStudentName);
    // A missing flag reads as 0 and so gives "走读".
    child->studyTypeText = integerOf(row, ChildRowFields::kFlag) != 0 ? QStringLiteral("住校")
                                                                      : QStringLiteral("走读");
    child->telphoneText = textOf(row, ChildRowFields::kTel);
    child->setGradeTypeText(row[ChildRowFields::kGradeTypeId]);
    child->classNameText = textOf(row, ChildRowFields::kClassName);
    // The pupil's id comes from student_id here, not from uid_child as in fillCommon. The terminal
    // type is not read at all and stays 0.
    child->childId = static_cast<quint32>(integerOf(row, ChildRowFields::kStudentId));
    return child;
}
