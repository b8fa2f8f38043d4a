#pragma once
// A call to a number text from the service, which may hold several numbers separated by
// commas: one number is dialled, several are offered in a sheet to choose from.
#include <QString>
#include <QStringList>

class QWidget;

namespace PhoneNumberCall
{
// The numbers of the text, empty pieces left out.
QStringList numbers(const QString& text);
// Dials the one number of text, or offers its numbers under sheetTitle with "取消"; false when
// the text holds no number (the caller says so in its own words).
bool call(QWidget* screen, const QString& text,
          const QString& sheetTitle = QStringLiteral("请选择需要拨打的电话"));
} // namespace PhoneNumberCall
