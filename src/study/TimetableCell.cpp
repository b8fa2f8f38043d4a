/*
 * Fills a summary card with the lessons of one weekday. The parent and teacher setters each write
 * the class label and bring their reply to the same list type, which setModelArr filters by day
 * and lays into three label pairs built once in the constructor. Lessons after the third are not
 * shown. Once a list has been set, either the class label or the no-lesson view is visible,
 * depending on whether the day has lessons.
 */
#include "study/TimetableCell.h"

#include "common/WeekdayNumber.h"
#include "session/BaseUser.h"

#include <QGridLayout>

namespace
{
// Entry n - 1 belongs to period n; periodText takes its upper bound from the array's size, so
// appending a numeral widens its range without further changes.
const char* const kNumerals[] = {"一", "二", "三", "四",   "五",   "六",  "七",
                                 "八", "九", "十", "十一", "十二", "十三"};
const QString kLessonColour = QStringLiteral("color: rgb(86,86,86);");
} // namespace

TimetableCell::TimetableCell(QWidget* parent)
    : BaseCell(parent), m_iconImg(new QLabel(this)),
      m_noInfoView(new QLabel(QStringLiteral("今日无课程"), this)),
      m_showClassNameLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("TimetableCell"));
    auto* grid = new QGridLayout(this);
    m_iconImg->setObjectName(QStringLiteral("iconImg"));
    m_showClassNameLabel->setObjectName(QStringLiteral("showClassNameLabel"));
    m_noInfoView->setObjectName(QStringLiteral("noInfoView"));
    grid->addWidget(m_iconImg, 0, 0);
    grid->addWidget(m_showClassNameLabel, 0, 1);
    const char* indexNames[] = {"firstClassIndexLbl", "secondClassIndexLbl", "thirdClassIndexLbl"};
    const char* nameNames[] = {"fitstClassNameLbl", "secondClassNameLbl", "thirdClassNameLbl"};
    for (int i = 0; i < 3; ++i) {
        auto* index = new QLabel(this);
        index->setObjectName(QLatin1String(indexNames[i]));
        auto* name = new QLabel(this);
        name->setObjectName(QLatin1String(nameNames[i]));
        index->hide();
        name->hide();
        grid->addWidget(index, i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        m_indexLbl.append(index);
        m_classNameLbl.append(name);
    }
    // This view spans rows 1 to 3 and both columns, the same cells as the label pairs, so it must
    // be hidden whenever a pair is shown.
    grid->addWidget(m_noInfoView, 1, 0, 3, 2, Qt::AlignCenter);
}

void TimetableCell::setParentResultModel(const ParentTimetableModel& model)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    m_showClassNameLabel->setText(
        identity ? ExamValue::classLabel(identity->grade_name(), identity->class_name())
                 : QString());
    setModelArr(model.context);
}

void TimetableCell::setTeacherResultModel(const TeacherTimetableModel& model)
{
    m_showClassNameLabel->setText(model.className);
    setModelArr(SummaryLessonModel::listFrom(model.GetSyllabusByTeacherEntityResultList));
}

void TimetableCell::setModelArr(const QList<SummaryLessonModel>& lessons)
{
    setModelArr(lessons, WeekdayNumber::dayOfWeek());
}

void TimetableCell::setModelArr(const QList<SummaryLessonModel>& lessons, int todayWeekday)
{
    // The calendar counts from Sunday (1), the service from Monday (1) with Sunday 7.
    const int serviceDay = todayWeekday == 1 ? 7 : todayWeekday - 1;
    // Calendar day 1 has become 7, 2 has become 1 and 7 has become 6. The matches keep the order
    // of the reply and are not sorted by period, so that order decides which three are shown.
    QList<SummaryLessonModel> today;
    for (const SummaryLessonModel& lesson : lessons) {
        // A day that does not convert to a number gives 0, which equals no service day from 1 to
        // 7, so such a lesson is left out.
        if (lesson.day.toInt() == serviceDay) {
            today.append(lesson);
        }
    }
    for (int i = 0; i < 3; ++i) {
        m_indexLbl[i]->setStyleSheet(kLessonColour);
        m_classNameLbl[i]->setStyleSheet(kLessonColour);
        const bool shown = i < today.size();
        // Pairs left over are emptied as well as hidden, so a reused card shows nothing stale.
        m_indexLbl[i]->setText(shown ? periodText(today[i].class_hour) : QString());
        m_classNameLbl[i]->setText(shown ? today[i].name : QString());
        m_indexLbl[i]->setVisible(shown);
        m_classNameLbl[i]->setVisible(shown);
    }
    m_noInfoView->setVisible(today.isEmpty());
    m_showClassNameLabel->setVisible(!today.isEmpty());
}

QString TimetableCell::periodText(const QVariant& classHour)
{
    // Period 3 reads entry 2 and gives "第三节", while 14 lies past the last numeral and gives
    // "第14节". Text that is not a number converts to 0 and is printed as that digit.
    const int n = classHour.toInt();
    const QString numeral = n >= 1 && n <= int(std::size(kNumerals))
                                ? QString::fromUtf8(kNumerals[n - 1])
                                : QString::number(n);
    return QStringLiteral("第%1节").arg(numeral);
}
