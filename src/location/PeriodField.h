#pragma once
// The start and end fields of the period choosers (footprints, recordings): read-only boxes
// showing "yyyy-MM-dd HH:mm:00" with a clock mark, which open the screen's date chooser on a
// click or on Return or Space instead of a keyboard.
#include <QColor>
#include <QDateTime>

class QEvent;
class QLineEdit;
class QObject;
class QWidget;

class PeriodField
{
public:
    PeriodField() = delete;

    // A field on parent showing time; filter receives its events.
    static QLineEdit* make(QWidget* parent, const QString& objectName, const QDateTime& time,
                           QObject* filter);
    // Whether the event on a field asks to edit it.
    static bool asksToEdit(QEvent* event);
    // The colour of the fields' edge, which the chooser's other controls share.
    static QColor outline() { return {61, 171, 194}; }
    // The field's time ("yyyy-MM-dd HH:mm:ss"); invalid when it holds none.
    static QDateTime timeOf(const QLineEdit* field);
};
