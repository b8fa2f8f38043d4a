/*
 * Keeps action buttons at the right edge of a row, behind a white front that narrows to uncover
 * them. m_offset says how many pixels are uncovered; setOffset changes it at once or through a
 * slide, and both ways end in placeFront, which resizes the front and has the subclass lay out its
 * content again. Buttons come from makeAction and belong to the cell once given to setActions,
 * which also closes the row.
 */
#include "ui/SwipeActionCell.h"

#include "platform/ViewController.h"
#include "ui/RowActionButton.h"

#include <QPixmap>
#include <QPointer>

#include <algorithm>

RowActionButton* SwipeActionCell::makeAction(int type, int row, int plateHeight, QObject* receiver,
                                             std::function<void(RowActionButton*)> tapped)
{
    // Only type 1 makes an edit button; other values give a delete button.
    const bool edit = type == 1;
    // Made without a parent, so the caller owns it until setActions puts it into a cell.
    auto* button = new RowActionButton;
    button->type = type;
    button->rowIndex = row;
    button->setObjectName(edit ? QStringLiteral("editButton") : QStringLiteral("deleteButton"));
    button->setProperty("tag", edit ? 10 : 20);
    QPixmap plate(kActionWidth, plateHeight);
    plate.fill(edit ? QColor(47, 186, 204) : QColor(234, 101, 66));
    button->setBackgroundImage(plate);
    button->setTitle(edit ? QStringLiteral("编辑") : QStringLiteral("删除"));
    button->setTitleColor(Qt::white);
    // The guard goes null when the button is deleted, so tapped is not handed a dangling pointer;
    // receiver as context ends the connection when it is destroyed.
    QPointer<RowActionButton> guard(button);
    QObject::connect(button, &QAbstractButton::clicked, receiver,
                     [guard, tapped = std::move(tapped)] {
                         if (guard && tapped) {
                             tapped(guard);
                         }
                     });
    return button;
}

SwipeActionCell::SwipeActionCell(const QString& reuseIdentifier, ActionSpan span)
    : TableViewCell(reuseIdentifier), m_span(span)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    m_front = new QWidget(contentView());
    m_front->setObjectName(QStringLiteral("rowFront"));
    m_front->setAutoFillBackground(true);
    QPalette palette = m_front->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_front->setPalette(palette);

    m_line = new QWidget(m_front);
    m_line->setObjectName(QStringLiteral("rowLine"));
    m_line->setStyleSheet(QStringLiteral("background: rgb(230,230,230);"));
    m_line->setFixedHeight(1);

    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toInt();
        placeFront();
    });
}

void SwipeActionCell::setActions(const QList<RowActionButton*>& actions)
{
    // The old buttons are deleted here, so the new list must not contain one the cell already
    // holds.
    qDeleteAll(m_actions);
    m_actions = actions;
    for (RowActionButton* button : m_actions) {
        button->setParent(contentView());
        button->show();
    }
    // A newly parented button lies on top of its siblings; the front has to cover the buttons
    // while the row is closed.
    m_front->raise();
    setOffset(0);
    layoutSubviews();
}

void SwipeActionCell::setOffset(int offset, bool animated)
{
    // With two buttons openWidth() is 160, so 200 becomes 160 and -5 becomes 0; a row without
    // buttons stays closed.
    offset = qBound(0, offset, openWidth());
    // Stopped in either case, or an earlier slide would go on moving the row. A new slide starts
    // from the offset reached so far.
    m_slide.stop();
    if (animated && ViewController::areAnimationsEnabled() && offset != m_offset) {
        m_slide.setStartValue(m_offset);
        m_slide.setEndValue(offset);
        m_slide.setDuration(200);
        m_slide.start();
        return;
    }
    m_offset = offset;
    placeFront();
}

void SwipeActionCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Deletes the buttons and closes the row, so a reused cell needs setActions again before it
    // can open.
    setActions({});
}

void SwipeActionCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // m_line is made after m_front, so once it is set both can be placed.
    if (!m_line) {
        return; // the base lays out while the cell is still being made
    }
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The buttons stay pinned to the right edge; the front slides over them.
    const int actionHeight = m_span == ActionSpan::WholeRow ? h : h - 1;
    for (int i = 0; i < m_actions.size(); ++i) {
        // In a row 320 wide the first button stands at 240 and the second at 160.
        m_actions.at(i)->setGeometry(w - (i + 1) * kActionWidth, 0, kActionWidth, actionHeight);
    }
    placeFront();
}

void SwipeActionCell::placeFront()
{
    // The front gives way to the buttons from its right edge instead of sliding whole to the
    // left: its content is laid out again in what is left, so a row's text stays in sight
    // while the user decides whether to edit or delete it.
    const int w = std::max(0, contentView()->width() - m_offset);
    const int h = contentView()->height();
    m_front->setGeometry(0, 0, w, h);
    m_line->setGeometry(0, h - 1, w, 1);
    // Runs for every step of a slide as well, so a subclass's layoutFront should stay cheap and
    // must not call setOffset.
    layoutFront(w, h);
}
