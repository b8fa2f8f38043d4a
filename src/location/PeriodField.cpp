#include "location/PeriodField.h"

#include "common/Tools.h"
#include "location/LocationPictures.h"

#include <QKeyEvent>
#include <QLineEdit>

QLineEdit* PeriodField::make(QWidget* parent, const QString& objectName, const QDateTime& time,
                             QObject* filter)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setText(Tools::formatLongDateWithoutSToNSString(time));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid %1; "
                                        "border-radius: 5px; padding-left: 10px; "
                                        "background: white; }")
                             .arg(outline().name()));
    field->addAction(
        QIcon(LocationPictures::named(QStringLiteral("Map_footprints_timer_choose_flag"))),
        QLineEdit::TrailingPosition);
    field->setCursor(Qt::PointingHandCursor);
    field->installEventFilter(filter);
    return field;
}

bool PeriodField::asksToEdit(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Space;
}

QDateTime PeriodField::timeOf(const QLineEdit* field)
{
    return QDateTime::fromString(field->text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
