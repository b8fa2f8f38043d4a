/*
 * Shows the first exams of a reply as dated lines, or a no-information view when there are none.
 * setMainGradeArrayModel chooses the list and converts its entries, and setExams switches between
 * the two states and writes the labels. The badge and the font are set separately and do not
 * depend on the exams. Positions are fixed offsets worked out in resizeEvent.
 */
#include "app/home/GradeCell.h"

namespace
{
// Must not exceed the four labels the constructor creates, because setExams indexes them by this
// limit without a further check.
constexpr int kShownExams = 2;
constexpr int kBadgeSize = 20;

QLabel* makeLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}
} // namespace

GradeCell::GradeCell(QWidget* parent)
    : QWidget(parent), m_examNameLbl(makeLabel(this, QStringLiteral("examNameLbl"))),
      m_gradeTitleLbl(makeLabel(this, QStringLiteral("gradeTitleLbl"))),
      m_noInfoView(new QWidget(this)),
      m_noInfoDetailLbl(makeLabel(m_noInfoView, QStringLiteral("noInfoDetailLbl"))),
      m_badgeBtn(new Button(this))
{
    m_noInfoView->setObjectName(QStringLiteral("noInfoView"));
    m_badgeBtn->setObjectName(QStringLiteral("badgeBtn"));
    // The order here is the order of the lines on the cell, from top to bottom.
    for (const char* name : {"FirstClassGredeLbl", "SecondClassGredeLbl", "ThirdClassGredeLbl",
                             "ForthClassGredeLbl"}) {
        m_classGradeLbls.append(makeLabel(this, QString::fromLatin1(name)));
    }
    // A round badge with its title centred.
    m_badgeBtn->setFixedSize(kBadgeSize, kBadgeSize);
    // The mask does not adapt to a new size, which is why the button's size is fixed just before.
    m_badgeBtn->setMask(QRegion(0, 0, kBadgeSize, kBadgeSize, QRegion::Ellipse));
    m_badgeBtn->setTitleColor(Qt::white);
    m_badgeBtn->setStyleSheet(QStringLiteral("background-color: red;"));
    m_badgeBtn->setAutoFillBackground(true);
    QPalette pal = m_badgeBtn->palette();
    pal.setColor(QPalette::Button, Qt::red);
    pal.setColor(QPalette::Window, Qt::red);
    m_badgeBtn->setPalette(pal);
    m_badgeBtn->show();
}

void GradeCell::setMainGradeArrayModel(const ExamCardModel& model)
{
    // The parent's list wins whenever it is set, even if it is empty; the teacher's list is used
    // only when the parent's is unset.
    const std::optional<QVariantList> exams = model.examParentGetListEntityResult
                                                  ? model.examParentGetListEntityResult
                                                  : model.examTeacherGetListEntityResult;
    QList<ExamEntryModel> list;
    // With neither list set the loop has nothing to do, and setExams receives an empty list and
    // shows the no-information view.
    for (const QVariant& exam : exams.value_or(QVariantList())) {
        list.append(ExamEntryModel::fromDictionary(exam.toMap()));
    }
    setExams(list);
}

void GradeCell::setExams(const QList<ExamEntryModel>& exams)
{
    if (exams.isEmpty()) {
        for (QLabel* label : m_classGradeLbls) {
            label->hide();
        }
        m_examNameLbl->hide();
        m_gradeTitleLbl->hide();
        m_noInfoView->show();
        return;
    }
    m_noInfoView->hide();
    m_gradeTitleLbl->show();
    // Stops at the shorter of the list and kShownExams, so a single exam never reads a second
    // entry.
    for (int i = 0; i < std::min<int>(int(exams.size()), kShownExams); ++i) {
        QLabel* label = m_classGradeLbls[i];
        label->show();
        label->setText(changeStringToTimeString(exams.at(i).exam_start) + exams.at(i).name);
    }
    m_examNameLbl->setText(exams.first().name);
}

QString GradeCell::changeStringToTimeString(const QString& dateTime)
{
    // Without this an exam lacking a start time would begin its line with a lone day sign.
    if (dateTime.isEmpty()) {
        return QString();
    }
    // Cuts off the time, then the signs replace the two dashes at positions 4 and 7:
    // yyyy-MM-ddTHH:mm:ss becomes yyyy年MM月dd日. A text of four characters only gets the day sign at
    // its end.
    QString date = dateTime.section(QLatin1Char('T'), 0, 0);
    // A text too short for the year and month positions keeps what it has.
    if (date.size() > 4) {
        date[4] = QChar(0x5E74); // 年
    }
    if (date.size() > 7) {
        date[7] = QChar(0x6708); // 月
    }
    return date + QChar(0x65E5); // 日
}

void GradeCell::setBadgeNum(int number)
{
    m_badgeBtn->setVisible(number != 0);
    if (number >= 1 && number <= 9) {
        m_badgeBtn->setTitle(QString::number(number));
    }
}

void GradeCell::setPhoneType(int phoneType)
{
    // Phone points are screen pixels here; a point size would draw a third larger and cut
    // the exam lines off.
    if (phoneType == 1 || phoneType == 2) {
        // Copies the current font so that only the size changes: 11 pixels for type 1, 12 for type
        // 2. Other types leave the font as it is.
        QFont sized(font());
        sized.setPixelSize(phoneType == 1 ? 11 : 12);
        setFont(sized);
    }
}

// Hides QWidget::setFont, which is not virtual, so a call through a QWidget pointer misses the
// loop over the exam lines.
void GradeCell::setFont(const QFont& font)
{
    QWidget::setFont(font);
    for (QLabel* label : m_classGradeLbls) {
        label->setFont(font);
    }
}

void GradeCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_gradeTitleLbl->setGeometry(12, 8, w - 60, 20);
    m_examNameLbl->setGeometry(12, 30, w - 60, 20);
    m_badgeBtn->move(w - kBadgeSize - 10, 8);
    for (int i = 0; i < m_classGradeLbls.size(); ++i) {
        // Lines are 22 apart: the second ends at y 96 and the fourth at y 140, so a lower cell
        // cuts them off.
        m_classGradeLbls[i]->setGeometry(12, 54 + 22 * i, w - 24, 20);
    }
    // A cell lower than 30 gives the view zero height, not a negative one.
    m_noInfoView->setGeometry(0, 30, w, std::max(0, height() - 30));
    // The label is a child of m_noInfoView and fills it, so the view's geometry has to be set
    // first.
    m_noInfoDetailLbl->setGeometry(m_noInfoView->rect());
}
