/*
 * Installs one event filter on the application that switches labels from guessed to plain text as
 * they are polished.
 */
#include "platform/PlainTextLabels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

void PlainTextLabels::install()
{
    const QString name = QStringLiteral("PlainTextLabels");
    QCoreApplication* app = QCoreApplication::instance();
    // The class has no Q_OBJECT, so an earlier filter is recognised by its object name, not its
    // type.
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* filter = new PlainTextLabels(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

bool PlainTextLabels::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: the type test comes first and costs little.
    if (event->type() == QEvent::Polish) {
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && label->textFormat() == Qt::AutoText) {
            label->setTextFormat(Qt::PlainText);
        }
    }
    // The event goes on, so the label is still polished as usual.
    return false;
}
