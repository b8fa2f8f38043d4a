/*
 * Builds, fills and lays out one homework row. identifierFor encodes the viewer's role and the
 * presence of a picture in the reuse identifier, and the constructor reads both back to fix which
 * labels are visible. setModel then only changes texts, the state colour and the homework id on
 * the detail button, while layoutFront places everything for the front's current size.
 */
#include "study/HomeworkDayCell.h"

#include "common/Tools.h"
#include "ui/ElidedLabel.h"
#include "ui/RowActionButton.h"
#include "ui/Theme.h"

#include <QLabel>

#include <algorithm>

namespace
{
// Takes a label already made, so that a subclass such as ElidedLabel gets the same styling as the
// plain labels of the overload below.
QLabel* label(QLabel* l, const char* name, int tag, int px, const QColor& color)
{
    l->setObjectName(QLatin1String(name));
    l->setProperty("tag", tag);
    QFont font = l->font();
    font.setPixelSize(px);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return l;
}

QLabel* label(QWidget* parent, const char* name, int tag, int px, const QColor& color)
{
    return label(new QLabel(parent), name, tag, px, color);
}
} // namespace

// A teacher's row with a picture gives "Homework_image_Teacher". The constructor looks for these
// same suffixes, so the two must change together.
QString HomeworkDayCell::identifierFor(bool teacher, bool hasImage)
{
    return QStringLiteral("Homework") + (hasImage ? QStringLiteral("_image") : QString()) +
           (teacher ? QStringLiteral("_Teacher") : QString());
}

HomeworkDayCell::HomeworkDayCell(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::AboveLine)
{
    // A subject line too long for an open row ends in "…".
    m_subject = label(new ElidedLabel(front()), "subjectLabel", 100, Theme::kFontTitle,
                      Theme::kTextPrimary);
    m_class = label(front(), "classLabel", 101, Theme::kFontDetail, Theme::kTextSecondary);
    m_text = label(front(), "contextLabel", 200, Theme::kFontBody, Theme::kTextPrimary);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_time = label(front(), "timeLabel", 300, Theme::kFontDetail, Theme::kTextTertiary);
    m_state = label(front(), "stateLabel", 400, Theme::kFontDetail, QColor(246, 137, 40));
    m_state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Visibility can be settled once here because cells are reused by identifier: a cell made for
    // a teacher comes back for teacher rows only.
    m_state->setVisible(reuseIdentifier.endsWith(QLatin1String("_Teacher")));
    m_pictureMark = label(front(), "pictureMark", 0, Theme::kFontDetail, Qt::white);
    m_pictureMark->setText(QStringLiteral("图"));
    m_pictureMark->setAlignment(Qt::AlignCenter);
    m_pictureMark->setStyleSheet(
        QStringLiteral("color: white; background: rgb(47,186,204); border-radius: 3px;"));
    m_pictureMark->setVisible(reuseIdentifier.contains(QLatin1String("_image")));
    m_detail = new RowActionButton(front());
    m_detail->setObjectName(QStringLiteral("detailButton"));
    m_detail->setProperty("tag", 7891);
    m_detail->setTitle(QStringLiteral("查看详情"));
    m_detail->setTitleColor(QColor(47, 186, 204));
}

void HomeworkDayCell::setModel(const HomeworkModel& model, const QString& classLabel, bool teacher)
{
    // The button carries the homework's id, so a tap needs no row index to find its homework.
    m_detail->homework_id = model.mes_send_id;
    m_subject->setText(teacher ? model.study_names : model.study_name);
    m_text->setText(model.context);
    m_time->setText(Tools::formatShortDateForMessageToNSStringWithYear(model.plan_time));
    m_class->setText(classLabel);
    m_state->setText(model.status_name);
    // The colour is set on each call, with grey for any other status, since a reused cell still
    // has the colour of its former row.
    QColor color(85, 85, 85);
    if (model.status_name == QStringLiteral("审核通过")) {
        color = QColor(0, 160, 0);
    } else if (model.status_name == QStringLiteral("未通过审核")) {
        color = Qt::red;
    } else if (model.status_name == QStringLiteral("待审核")) {
        color = QColor(246, 137, 40);
    }
    m_state->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void HomeworkDayCell::layoutFront(int w, int h)
{
    if (!m_detail) {
        return; // the base lays out while the cell is still being made
    }
    m_subject->setGeometry(15, 8, w - 140, 24);
    m_pictureMark->setGeometry(w - 120, 11, 22, 18);
    m_state->setGeometry(w - 95, 8, 80, 24);
    m_class->setGeometry(15, 32, w - 30, 20);
    m_text->setGeometry(15, 54, w - 30, h - 54 - 30);
    // The time is shown whole. On a row narrowed by its open buttons the detail button, which
    // is not for use there, makes room for it when the two no longer fit side by side.
    const int detailX = w - 95;
    // With w 160 in a 320 wide cell and a time 100 wide, detailX is 65 and 15 + 100 + 8 = 123
    // passes it, so the button hides and the time gets 130. At the full 320 the button stays at
    // 225 and the time gets max(100, 202) = 202.
    const int timeWidth = std::min(m_time->sizeHint().width(), w - 30);
    const bool detailMakesRoom = w < contentView()->width() && 15 + timeWidth + 8 > detailX;
    m_detail->setVisible(!detailMakesRoom);
    const int timeRoom = detailMakesRoom ? w - 30 : std::max(timeWidth, detailX - 8 - 15);
    m_time->setGeometry(15, h - 28, timeRoom, 20);
    m_detail->setGeometry(detailX, h - 30, 80, 24);
}
