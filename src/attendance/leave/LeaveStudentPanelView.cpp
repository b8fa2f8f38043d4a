/*
 * Stacks a see-through header area above a white body, where the students stand as tiles in a
 * scrolling grid. Each new list rebuilds all the tiles, and a tile's click passes its index in
 * that list to the choice callback. A mouse release on the header, caught by the event filter,
 * runs the remove callback. The panel never hides itself: what follows either tap is up to the
 * callbacks.
 */
#include "attendance/leave/LeaveStudentPanelView.h"

#include "attendance/leave/LeaveStudentTileCell.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
constexpr int kColumns = 4;
}

LeaveStudentPanelView::LeaveStudentPanelView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AskChooseStudentView"));
    m_headerView = new QWidget(this);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    // A plain QWidget has no click signal, so the header's mouse events are watched in
    // eventFilter() instead.
    m_headerView->installEventFilter(this);
    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, Qt::white);
    body->setPalette(palette);
    auto* title = new QLabel(QStringLiteral("请选择学生"), body);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(40);
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_collectionView = new QWidget;
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_grid = new QGridLayout(m_collectionView);
    m_grid->setContentsMargins(12, 8, 12, 8);
    m_grid->setSpacing(10);
    m_grid->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_collectionView);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(title);
    bodyLayout->addWidget(scroll);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerView, 1);
    layout->addWidget(body, 2);
}

void LeaveStudentPanelView::setClassInAllStudentArrays(const QList<LeaveStudentModel>& students)
{
    m_students = students;
    // takeAt() gives up the layout item but leaves its widget a child of the collection view, so
    // both are deleted; otherwise old tiles would stay visible.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_students.size(); ++i) {
        auto* item = new LeaveStudentTileCell(m_collectionView);
        item->setState(m_students.at(i));
        connect(item, &Button::clicked, this, [this, i] {
            if (m_didClickIndexPath) {
                m_didClickIndexPath(i);
            }
        });
        // With four columns, index 5 lands in row 1, column 1.
        m_grid->addWidget(item, i / kColumns, i % kColumns);
    }
}

bool LeaveStudentPanelView::eventFilter(QObject* watched, QEvent* event)
{
    // Without a remove callback the release goes on to the header as usual.
    if (watched == m_headerView && event->type() == QEvent::MouseButtonRelease && m_removeBlock) {
        m_removeBlock();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LeaveStudentPanelView::paintEvent(QPaintEvent*)
{
    // The header area dims what lies under the panel.
    QPainter painter(this);
    painter.fillRect(m_headerView->geometry(), QColor(0, 0, 0, 90));
}
