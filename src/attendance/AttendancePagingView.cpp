#include "attendance/AttendancePagingView.h"

#include "platform/TableChildDrag.h"
#include "platform/TableView.h"
#include "ui/SwipeActionCell.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace
{
// Moved this far from the page they left, the pages go on to the next one when let go, as a
// flick would carry them.
constexpr int kTurnDistance = 60;
// One notch of a wheel.
constexpr int kWheelNotch = 120;
} // namespace

AttendancePagingView::AttendancePagingView(QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("pagesHost"));
    setFocusPolicy(Qt::StrongFocus);
    m_settle.setSingleShot(true);
    m_settle.setInterval(150);
    connect(&m_settle, &QTimer::timeout, this, &AttendancePagingView::settle);
    // A list takes its rows' presses before any watcher it did not install itself: the drag is
    // watched for the whole program, ahead of the pages and everything on them.
    QCoreApplication::instance()->installEventFilter(this);
}

void AttendancePagingView::setPageCount(int count)
{
    m_pageCount = std::max(1, count);
    place();
}

void AttendancePagingView::setContentOffset(int x)
{
    if (m_leaving < 0) {
        m_leaving = nearestPage();
    }
    moveTo(x);
    m_settle.start();
}

void AttendancePagingView::showPage(int page)
{
    m_offset = std::clamp(page, 0, m_pageCount - 1) * width();
    place();
}

void AttendancePagingView::moveTo(int x)
{
    m_offset = std::clamp(x, 0, std::max(0, (m_pageCount - 1) * width()));
    place();
}

void AttendancePagingView::place()
{
    m_content->setGeometry(-m_offset, 0, width() * m_pageCount, height());
}

int AttendancePagingView::nearestPage() const
{
    return width() > 0 ? std::clamp((m_offset + width() / 2) / width(), 0, m_pageCount - 1) : 0;
}

void AttendancePagingView::settle()
{
    m_settle.stop();
    int page = nearestPage();
    if (m_leaving >= 0 && page == m_leaving) {
        const int moved = m_offset - m_leaving * width();
        if (std::abs(moved) >= kTurnDistance) {
            page += moved > 0 ? 1 : -1;
        }
    }
    m_leaving = -1;
    showPage(page);
    if (m_didEnd) {
        m_didEnd();
    }
}

void AttendancePagingView::turnPage(int step)
{
    const int from = m_leaving >= 0 ? m_leaving : nearestPage();
    m_leaving = -1;
    m_settle.stop();
    showPage(from + step);
    if (m_didEnd) {
        m_didEnd();
    }
}

void AttendancePagingView::resizeEvent(QResizeEvent* event)
{
    const int oldWidth = event->oldSize().width();
    const int page = oldWidth > 0 ? (m_offset + oldWidth / 2) / oldWidth : 0;
    QWidget::resizeEvent(event);
    m_offset = page * width();
    place();
}

void AttendancePagingView::wheelEvent(QWheelEvent* event)
{
    const int pixels = event->pixelDelta().x();
    const int angle = event->angleDelta().x();
    if (pixels == 0 && angle == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    if (pixels != 0) {
        // A touchpad: the pages follow the fingers and settle once they stop.
        setContentOffset(m_offset - pixels);
        return;
    }
    // A wheel: each notch turns a page, and finer wheels add up to a notch.
    if (m_wheelAngle != 0 && (angle > 0) != (m_wheelAngle > 0)) {
        m_wheelAngle = 0;
    }
    m_wheelAngle += angle;
    if (std::abs(m_wheelAngle) >= kWheelNotch) {
        const int step = m_wheelAngle > 0 ? -1 : 1;
        m_wheelAngle = 0;
        turnPage(step);
    }
}

void AttendancePagingView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        turnPage(event->key() == Qt::Key_Right ? 1 : -1);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AttendancePagingView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* on = qobject_cast<QWidget*>(watched);
    if (!on || (on != m_content && !m_content->isAncestorOf(on))) {
        return false;
    }
    return mouse(type, *static_cast<QMouseEvent*>(event), on);
}

bool AttendancePagingView::keepsSidewaysDrag(QWidget* on) const
{
    for (QWidget* w = on; w && w != m_content; w = w->parentWidget()) {
        if (qobject_cast<SwipeActionCell*>(w) || qobject_cast<QAbstractSlider*>(w) ||
            qobject_cast<QLineEdit*>(w)) {
            return true;
        }
    }
    return false;
}

bool AttendancePagingView::mouse(QEvent::Type type, const QMouseEvent& event, QWidget* on)
{
    const QPoint global = event.globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (event.button() != Qt::LeftButton) {
            return false;
        }
        // A press the widget under the mouse ignored, passed on to one holding it: seen already.
        if (m_drag != Drag::None && event.timestamp() == m_pressTime && global == m_pressGlobal) {
            return false;
        }
        if (m_drag == Drag::Pages) {
            finishDrag(); // its release went missing
        }
        m_drag = keepsSidewaysDrag(on) ? Drag::NotPages : Drag::Undecided;
        m_pressWidget = on;
        m_pressGlobal = global;
        m_pressTime = event.timestamp();
        m_pressOffset = m_offset;
        return false;
    case QEvent::MouseMove: {
        if (!(event.buttons() & Qt::LeftButton)) {
            if (m_drag == Drag::Pages) {
                finishDrag(); // the button went up where no release reached us
                return true;
            }
            return false;
        }
        const QPoint moved = global - m_pressGlobal;
        if (m_drag == Drag::Undecided) {
            // Decided where a list decides whether it scrolls: mostly sideways is the pages'.
            if (std::max(std::abs(moved.x()), std::abs(moved.y())) < kDragSlop) {
                return false;
            }
            if (std::abs(moved.x()) <= std::abs(moved.y())) {
                m_drag = Drag::NotPages;
                return false;
            }
            takeDrag();
        }
        if (m_drag != Drag::Pages) {
            return false;
        }
        moveTo(m_pressOffset - moved.x());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (event.button() != Qt::LeftButton) {
            return false;
        }
        if (m_drag == Drag::Pages) {
            moveTo(m_pressOffset - (global - m_pressGlobal).x());
            finishDrag();
            return true;
        }
        m_drag = Drag::None;
        return false;
    default:
        return false;
    }
}

void AttendancePagingView::takeDrag()
{
    m_drag = Drag::Pages;
    if (m_leaving < 0) {
        m_leaving = nearestPage();
    }
    m_settle.stop();
    // A list neither taps the row pressed nor scrolls, and a button does not click: neither
    // gets the rest of the drag or its release.
    for (QWidget* w = m_pressWidget; w && w != m_content; w = w->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setDown(false);
        } else if (auto* table = qobject_cast<TableView*>(w)) {
            table->cancelPress();
        }
    }
}

void AttendancePagingView::finishDrag()
{
    m_drag = Drag::None;
    settle();
}
