/*
 * Builds the rows and the header of the grade table on one shared column grid. GradeColumns::rect
 * places the cells and titles of the seven-column rows, while the total row repeats the same
 * arithmetic for its three wider parts. A row is used in a fixed order: setupUI first, which
 * places the labels and gives them starting texts, then the setter that puts in the data. White
 * labels on a grey cell leave the gaps between them visible as grid lines.
 */
#include "study/GradeDetailCells.h"

#include "study/StudyPictures.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace
{
// The white background covers the cell's grey, which then shows only in the gaps.
const QString kLabelStyle = QStringLiteral("color: rgb(86,86,86); background: white;");

QPixmap chartIcon()
{
    return StudyPictures::trendChart();
}

// Small windows (480 or 568 points high) get the smaller row font.
int rowFontSize(const QWidget* cell)
{
    const QWidget* window = cell->window();
    const int h = window ? window->height() : 0;
    return h == 480 || h == 568 ? 12 : 15;
}

// The chart button stands on a white plate in the cell's grey. A button paints no style-sheet
// background, so the plate is the button's own filled background.
void setWhitePlate(Button* button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

// A missing number leaves its cell blank, so it can be told from a real 0.
QString numberText(const QVariant& v)
{
    return v.isValid() ? ReplyValue::decimalText(v) : QString();
}
} // namespace

namespace GradeColumns
{
// Five columns of u and two of 1.5u make 8u, and the six gaps of 2 make the 12 taken off. For a
// width of 332, u is 40: the name spans 0 to 60, the subject 62 to 102, the place 230 to 270 and
// the chart 272 to 332.
QRectF rect(int column, qreal width, qreal height)
{
    const qreal u = (width - 12) / 8;
    if (column == 0) {
        return {0, 0, 1.5 * u, height};
    }
    if (column == 6) {
        return {width - 1.5 * u, 0, 1.5 * u, height};
    }
    return {2 * column + 1.5 * u + (column - 1) * u, 0, u, height};
}

QStringList titles()
{
    return {QStringLiteral("姓名"),  QStringLiteral("科目"), QStringLiteral("分制"),
            QStringLiteral("类型"),  QStringLiteral("成绩"), QStringLiteral("名次"),
            QStringLiteral("走势图")};
}
} // namespace GradeColumns

GradeDetailRowCell::GradeDetailRowCell(const QString& reuseIdentifier)
    : TableViewCell(reuseIdentifier), m_chartBtn(new Button(contentView()))
{
    // The order fixes which label each accessor in the header returns, and the column it stands
    // in.
    const char* names[] = {"nameLbl", "subjectLbl", "fullMarkLbl",
                           "typeLbl", "scoreLbl",   "rankLbl"};
    for (const char* name : names) {
        auto* label = new QLabel(contentView());
        label->setObjectName(QLatin1String(name));
        m_labels.append(label);
    }
    m_chartBtn->setObjectName(QStringLiteral("chartBtn"));
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(QColor(225, 225, 225));
}

// Takes its measures from the cell's size at the first call, so the cell must have its final size
// by then.
void GradeDetailRowCell::setupUI()
{
    // Later calls must do nothing: the loop below writes the column titles into the labels and
    // would overwrite a row's data.
    if (!m_firstLayout) {
        return;
    }
    m_firstLayout = false;
    const qreal w = width();
    const qreal h = height();
    const QStringList titles = GradeColumns::titles();
    for (int i = 0; i < m_labels.size(); ++i) {
        QLabel* label = m_labels[i];
        // The name label is one point taller than the others, so the grey line beneath it is
        // thinner: in a row 40 high it gets 39 and the rest 38.
        label->setGeometry(GradeColumns::rect(i, w, i == 0 ? h - 1 : h - 2).toRect());
        label->setAlignment(Qt::AlignCenter);
        label->setText(titles[i]);
        label->setStyleSheet(kLabelStyle);
        QFont font = label->font();
        font.setPixelSize(rowFontSize(this));
        label->setFont(font);
    }
    m_chartBtn->setGeometry(GradeColumns::rect(6, width(), h - 2).toRect());
    m_chartBtn->setImage(chartIcon());
    setWhitePlate(m_chartBtn);
}

// Brings the name label down to the height of its neighbours. It works on the geometry setupUI has
// set, so it comes after it, and each call takes off another point.
void GradeDetailRowCell::setLastRowCell()
{
    QRect r = m_labels[0]->geometry();
    r.setHeight(r.height() - 1);
    m_labels[0]->setGeometry(r);
}

// Adds a connection on each call and replaces none, so a cell given two actions runs both on a
// click.
void GradeDetailRowCell::addChartBtnTarget(std::function<void(Button*)> action)
{
    connect(m_chartBtn, &Button::clicked, this, [this, action] { action(m_chartBtn); });
}

void GradeDetailCell::setStudentGradeDetail(const StudentGradeDetail& d)
{
    nameLbl()->setText(d.real_name);
    subjectLbl()->setText(d.study_name);
    fullMarkLbl()->setText(numberText(d.exam_result_type));
    typeLbl()->setText(d.exam_type_name);
    scoreLbl()->setText(numberText(d.total));
    rankLbl()->setText(numberText(d.rank));
    update();
}

void GradeDetailTeacherClassCell::setModel(const StudentExamDetailModel& model)
{
    // The copy is kept so that whetherShowName can bring the name back after it was blanked.
    m_model = model;
    nameLbl()->setText(model.real_name);
    subjectLbl()->setText(model.study_name);
    fullMarkLbl()->setText(numberText(model.max_score));
    typeLbl()->setText(model.exam_type_name);
    scoreLbl()->setText(numberText(model.result));
    rankLbl()->setText(numberText(model.rank_num));
}

// Needs setModel first, as the name comes from the stored model; setModel itself shows the name
// again.
void GradeDetailTeacherClassCell::whetherShowName(bool show)
{
    nameLbl()->setText(show ? m_model.real_name : QString());
}

GradeDetailCountCell::GradeDetailCountCell()
    : TableViewCell(QStringLiteral("gradeDetailCountCell")),
      m_scoreSumLbl(new QLabel(contentView())), m_rankLbl(new QLabel(contentView())),
      m_chartBtn(new Button(contentView()))
{
    m_scoreSumLbl->setObjectName(QStringLiteral("scoreSumLbl"));
    m_rankLbl->setObjectName(QStringLiteral("rankLbl"));
    m_chartBtn->setObjectName(QStringLiteral("chartBtn"));
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(QColor(225, 225, 225));
}

// Runs once, like the setupUI of the other rows, and so has to come before the real score and
// place are written.
void GradeDetailCountCell::setupUI()
{
    if (!m_firstLayout) {
        return;
    }
    m_firstLayout = false;
    const qreal cw = width();
    const qreal u = (width() - 12) / 8;
    const qreal h = height() - 2;
    // The sum covers the first five columns. At a width of 332 it is 328 - 100 = 228 wide, so the
    // place starts at 230 and the chart at 272, just as GradeColumns::rect has them.
    m_scoreSumLbl->setGeometry(QRectF(0, 0, (cw - 4) - 2.5 * u, h).toRect());
    m_rankLbl->setGeometry(QRectF(m_scoreSumLbl->width() + 2, 0, u, h).toRect());
    const QStringList first{QStringLiteral("姓名"), QStringLiteral("科目")};
    QLabel* labels[] = {m_scoreSumLbl, m_rankLbl};
    for (int i = 0; i < 2; ++i) {
        QFont font = labels[i]->font();
        font.setPixelSize(15);
        labels[i]->setFont(font);
        labels[i]->setAlignment(Qt::AlignCenter);
        labels[i]->setStyleSheet(kLabelStyle);
        labels[i]->setText(first[i]);
    }
    m_chartBtn->setGeometry(QRectF(cw - 1.5 * u, 0, 1.5 * u, h).toRect());
    m_chartBtn->setImage(chartIcon());
    setWhitePlate(m_chartBtn);
}

void GradeDetailCountCell::addChartBtnTarget(std::function<void(Button*)> action)
{
    connect(m_chartBtn, &Button::clicked, this, [this, action] { action(m_chartBtn); });
}

// The labels are placed once from the given frame and do not follow a later resize. They line up
// with the rows only when the frame is as wide as the cells.
GradeDetailHeader::GradeDetailHeader(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GradeDetailHeader"));
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("GradeDetailHeader { background: white; }"));
    const QStringList titles = GradeColumns::titles();
    for (int i = 0; i < titles.size(); ++i) {
        auto* label = new QLabel(titles[i], this);
        label->setGeometry(GradeColumns::rect(i, frame.width(), frame.height()).toRect());
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: rgb(86,86,86); background: rgb(236,246,248);"));
        m_labels.append(label);
    }
}
