#include "location/model/ChildrenModel.h"

#include "geo/CoordinateConverter.h"
#include "session/ReplyValue.h"
#include "terminal/model/TerminalRows.h"

#include <QHash>

#include <array>

namespace
{
// The keys the fills read.
enum Key {
    kAddr,
    kBat,
    kBindChildUid,
    kChanged,
    kClassId,
    kClassName,
    kDistance,
    kFlag,
    kGradeId,
    kGradeName,
    kGradeTypeId,
    kImei,
    kImeiUpper,
    kIo,
    kLat,
    kLatBaidu,
    kLng,
    kLngBaidu,
    kName,
    kPositionType,
    kProductTypeId,
    kRealName,
    kReportTime,
    kSchoolId,
    kStatus,
    kStudentId,
    kStudentName,
    kStudentTypeName,
    kTel,
    kType,
    kUidChild,
    kKeyCount
};

// A row's values under the keys above, found in one pass over the row: a fill asks for some
// thirty keys of a row of a dozen, and a list holds hundreds of rows. The values stay in the
// row, which outlives the reader.
class RowValues
{
public:
    explicit RowValues(const QVariantMap& row)
    {
        static const QHash<QString, Key> keys = [] {
            static const std::pair<const char*, Key> names[] = {
                {"addr", kAddr},
                {"bat", kBat},
                {"bind_child_uid", kBindChildUid},
                {"changed", kChanged},
                {"class_id", kClassId},
                {"class_name", kClassName},
                {"distance", kDistance},
                {"flag", kFlag},
                {"grade_id", kGradeId},
                {"grade_name", kGradeName},
                {"grade_type_id", kGradeTypeId},
                {"imei", kImei},
                {"IMEI", kImeiUpper},
                {"io", kIo},
                {"lat", kLat},
                {"lat_baidu", kLatBaidu},
                {"lng", kLng},
                {"lng_baidu", kLngBaidu},
                {"name", kName},
                {"position_type", kPositionType},
                {"product_type_id", kProductTypeId},
                {"real_name", kRealName},
                {"report_time", kReportTime},
                {"school_id", kSchoolId},
                {"status", kStatus},
                {"student_id", kStudentId},
                {"student_name", kStudentName},
                {"student_type_name", kStudentTypeName},
                {"tel", kTel},
                {"type", kType},
                {"uid_child", kUidChild},
            };
            static_assert(std::size(names) == kKeyCount);
            QHash<QString, Key> table;
            for (const auto& [name, key] : names) {
                table.insert(QString::fromLatin1(name), key);
            }
            return table;
        }();
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (const auto found = keys.constFind(it.key()); found != keys.cend()) {
                m_values[*found] = &it.value();
            }
        }
    }

    bool has(Key key) const { return m_values[key] != nullptr; }
    // The value, or an invalid one when the row has none.
    const QVariant& operator[](Key key) const
    {
        static const QVariant none;
        return m_values[key] ? *m_values[key] : none;
    }

private:
    std::array<const QVariant*, kKeyCount> m_values{};
};

// A text field: the text, a number's digits, or the empty text for none and JSON null.
QString textOf(const RowValues& row, Key key)
{
    const QString text = ReplyValue::textFrom(row[key]);
    return text.isNull() ? QStringLiteral("") : text;
}

double numberOf(const RowValues& row, Key key)
{
    const QVariant number = ReplyValue::numberFrom(row[key]);
    return number.isValid() ? number.toDouble() : 0.0;
}

qint64 integerOf(const RowValues& row, Key key)
{
    return static_cast<qint64>(numberOf(row, key));
}

bool boolOf(const RowValues& row, Key key)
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
qint32 kindOf(const RowValues& row)
{
    const qint64 type = integerOf(row, kType);
    return static_cast<qint32>(type == 2 ? integerOf(row, kProductTypeId) : type);
}

// The terminal's state as every kind of row names it.
void fillTerminalState(TerminalModel& t, const RowValues& row)
{
    t.addressText = textOf(row, kAddr);
    t.battery = static_cast<quint32>(integerOf(row, kBat));
    t.distance = static_cast<float>(numberOf(row, kDistance));
    t.outSchool = boolOf(row, kIo);
    t.nameText = textOf(row, kName);
    t.positionTypeText = textOf(row, kPositionType);
    t.reportTimeText = textOf(row, kReportTime);
    t.status = static_cast<qint32>(integerOf(row, kStatus));
}

void fillCommon(ChildrenModel& child, const RowValues& row)
{
    TerminalModel& t = child.terminalModel;
    t.IMEIText = ReplyValue::textFrom(row[kImei]);
    fillTerminalState(t, row);
    t.latitude = static_cast<float>(numberOf(row, kLatBaidu));
    t.longitude = static_cast<float>(numberOf(row, kLngBaidu));

    child.schoolId = static_cast<quint32>(integerOf(row, kSchoolId));
    child.gradeNameText = textOf(row, kGradeName);
    child.classId = static_cast<quint32>(integerOf(row, kClassId));
    child.realNameText = textOf(row, kRealName);
    child.studyTypeText = textOf(row, kStudentTypeName);
    child.telphoneText = textOf(row, kTel);
    child.setGradeTypeText(row[kGradeTypeId]);
    child.classNameText = textOf(row, kClassName);
    child.childId = static_cast<quint32>(integerOf(row, kUidChild));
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
    // Made once: every row of a list names one of them.
    static const std::array<QString, 6> stages = {QStringLiteral("幼儿园"), QStringLiteral("小"),
                                                  QStringLiteral("初"),     QStringLiteral("高"),
                                                  QStringLiteral("职"),     QStringLiteral("其它")};
    const QVariant number = ReplyValue::numberFrom(value);
    const qint64 stage = number.isValid() ? static_cast<qint64>(number.toDouble()) : 0;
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
    const QString grade = className.startsWith(gradeName) ? QString() : gradeName;
    const QString suffix =
        className.endsWith(QStringLiteral("班")) ? QString() : QStringLiteral("班");
    return gradeType + grade + className + suffix;
}

bool ChildrenModel::isGPSTypeData() const
{
    return !terminalModel.positionTypeText.isNull() && !terminalModel.isBaseStationFix();
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromPositionRow(const QVariantMap& map)
{
    const RowValues row(map);
    auto child = std::make_shared<ChildrenModel>();
    fillCommon(*child, row);
    if (row.has(kType)) {
        child->terminalModel.terminalType = kindOf(row);
    }
    if (child->realNameText.isEmpty()) {
        child->realNameText = child->terminalModel.nameText;
    }
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromListRow(const QVariantMap& map)
{
    const RowValues row(map);
    auto child = std::make_shared<ChildrenModel>();
    fillCommon(*child, row);
    if (row.has(kType)) {
        child->terminalModel.terminalType = static_cast<qint32>(integerOf(row, kType));
    }
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromTerminalRow(const TerminalRowModel& row)
{
    const QVariantMap map{{QStringLiteral("bind_child_uid"), row.bind_child_uid},
                          {QStringLiteral("type"), row.type},
                          {QStringLiteral("product_type_id"), row.product_type_id}};
    const RowValues values(map);
    const auto childId = static_cast<quint32>(integerOf(values, kBindChildUid));
    if (childId == 0) {
        return nullptr;
    }
    auto child = std::make_shared<ChildrenModel>();
    child->childId = childId;
    TerminalModel& t = child->terminalModel;
    t.terminalType = kindOf(values);
    t.nameText = row.terminal_name.isNull() ? QStringLiteral("") : row.terminal_name;
    t.battery = static_cast<quint32>(ReplyValue::numberFrom(row.bat).toDouble());
    t.IMEIText = row.imei;
    child->telphoneText = row.tel.isNull() ? QStringLiteral("") : row.tel;
    return child;
}

std::shared_ptr<ChildrenModel> ChildrenModel::fromSearchRow(const QVariantMap& map)
{
    const RowValues row(map);
    auto child = std::make_shared<ChildrenModel>();
    TerminalModel& t = child->terminalModel;
    t.IMEIText = ReplyValue::textFrom(row[kImeiUpper]);
    fillTerminalState(t, row);
    if (boolOf(row, kChanged)) {
        t.latitude = static_cast<float>(numberOf(row, kLatBaidu));
        t.longitude = static_cast<float>(numberOf(row, kLngBaidu));
    } else {
        const MapCoordinate service =
            CoordinateConverter::wgs84ToBd09({numberOf(row, kLat), numberOf(row, kLng)});
        t.latitude = static_cast<float>(service.latitude);
        t.longitude = static_cast<float>(service.longitude);
    }
    child->schoolId = static_cast<quint32>(integerOf(row, kSchoolId));
    child->gradeNameText = textOf(row, kGradeName);
    child->classId = static_cast<quint32>(integerOf(row, kClassId));
    child->gradeId = static_cast<quint32>(integerOf(row, kGradeId));
    child->realNameText = textOf(row, kStudentName);
    child->studyTypeText =
        integerOf(row, kFlag) != 0 ? QStringLiteral("住校") : QStringLiteral("走读");
    child->telphoneText = textOf(row, kTel);
    child->setGradeTypeText(row[kGradeTypeId]);
    child->classNameText = textOf(row, kClassName);
    child->childId = static_cast<quint32>(integerOf(row, kStudentId));
    return child;
}
