/*
 * Provides the two kinds of row in the homework filter, a subject grid or a label with an icon,
 * chosen by the identifier when the cell is made. Only the widgets of that kind exist and the
 * others stay null, so the setters and the layout test for null.
 */
#include "study/HomeworkFilterCell.h"

#include "messages/SubjectCheckGridView.h"
#include "platform/ImageNamed.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QLabel>

HomeworkFilterCell::HomeworkFilterCell(const QString& identifier, QWidget* parent)
    : TableViewCell(identifier, Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    if (identifier == subjectIdentifier()) {
        m_subjectView = new SubjectCheckGridView(contentView());
        m_subjectView->setObjectName(QStringLiteral("subjectView"));
        setBackgroundColor(Qt::transparent);
    } else {
        m_leftLabel = new QLabel(contentView());
        m_leftLabel->setObjectName(QStringLiteral("leftLabel"));
        QPalette pal = m_leftLabel->palette();
        pal.setColor(QPalette::WindowText, Theme::kTextPrimary);
        m_leftLabel->setPalette(pal);
        m_imageView = new QLabel(contentView());
        m_imageView->setObjectName(QStringLiteral("image_View"));
    }
}

// A reused cell still holds its former text, icon and ticks, so the caller has to set them again.
// The cast also gives null for a cell of another class, and a new one is made then.
HomeworkFilterCell* HomeworkFilterCell::homeworkFiltrateCellWithTableView(TableView* tableView,
                                                                          const QString& identifier)
{
    if (tableView) {
        if (auto* cell =
                qobject_cast<HomeworkFilterCell*>(tableView->dequeueReusableCell(identifier))) {
            return cell;
        }
    }
    return new HomeworkFilterCell(identifier);
}

void HomeworkFilterCell::setLeftLabelText(const QString& text)
{
    if (m_leftLabel) {
        m_leftLabel->setText(text);
    }
}

void HomeworkFilterCell::setType(int type)
{
    // A subject row has no icon label, so its type stays 0.
    if (!m_imageView || (type != 100 && type != 200)) {
        return;
    }
    m_type = type;
    const QString name =
        type == 200 ? QStringLiteral("right_GG") : QStringLiteral("Homework_calendar-btn");
    QPixmap picture = imageNamed(name);
    // Without the picture a character stands in, so the row still shows what it opens.
    if (picture.isNull()) {
        m_imageView->setText(type == 200 ? QStringLiteral("›") : QStringLiteral("▦"));
    } else {
        m_imageView->setPixmap(picture);
    }
}

void HomeworkFilterCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QRect r = contentView()->rect();
    if (m_subjectView) {
        m_subjectView->setGeometry(r);
    }
    // The label and the icon are made together, so one test covers both. In a row of 375 by 44 the
    // label is 315 wide and the icon lies at (340, 12).
    if (m_leftLabel) {
        m_leftLabel->setGeometry(15, 0, r.width() - 60, r.height());
        m_imageView->setGeometry(r.width() - 35, (r.height() - 20) / 2, 20, 20);
    }
}
