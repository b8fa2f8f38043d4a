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

    // The pieces of a phone text split at ","; none for an empty text.
    static QStringList telPieces(const QString& tel);
    // The call action: the pieces go to telArray; no piece shows "暂无该联系人的手机号!", one is
    // dialled, several are offered on a sheet over screen. Only a piece that is a phone number
    // reaches the dialler: the service's texts are not trusted blindly.
    static void call(QWidget* screen, const QString& tel, QStringList* telArray);
    // The locate action: pushes the map on the screen's navigation stack, with the terminal's
    // IMEI as the child to mark.
    static void locate(ViewController* screen, qint64 imei);
};
