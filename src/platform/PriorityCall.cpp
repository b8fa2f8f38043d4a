/*
 * Each post sends the object a high-priority event of its own; when it arrives, customEvent() runs
 * the function unless it is empty.
 */
#include "platform/PriorityCall.h"

#include <QCoreApplication>
#include <QEvent>

PriorityCall::PriorityCall(std::function<void()> call) : m_call(std::move(call)) {}

void PriorityCall::post()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
}

void PriorityCall::customEvent(QEvent* event)
{
    if (event->type() == QEvent::User && m_call) {
        m_call();
    }
}
