#pragma once
// The call and locate actions of every teacher-side student row: call the parents' numbers
// (one dialled at once, several offered on a sheet) and show the student's terminal on the map.
#include <QString>
#include <QStringList>

class ViewController;
class QWidget;

class StudentRowActions
{
public:
    StudentRowActions() = delete;

    // The call action on a phone text of numbers split at ",": none shows "暂无该联系人的手机号!",
    // one is dialled, several are offered on a sheet over screen. Only a piece that is a phone
    // number reaches the dialler: the service's texts are not trusted blindly.
    static void call(QWidget* screen, const QString& tel);
    // The locate action: pushes the map on the screen's navigation stack, with the terminal's
    // IMEI as the child to mark.
    static void locate(ViewController* screen, qint64 imei);
};
