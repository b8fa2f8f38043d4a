/*
 * Splits a text into phone numbers and either dials the only one or lets the user pick from a
 * sheet.
 */
#include "ui/PhoneNumberCall.h"

#include "platform/ActionSheet.h"
#include "platform/PhoneDialer.h"

#include <QPointer>
#include <QWidget>

QStringList PhoneNumberCall::numbers(const QString& text)
{
    QStringList pieces;
    // Blanks around a number are cut off: "12, ,34 " gives "12" and "34".
    for (const QString& piece : text.split(QLatin1Char(','))) {
        if (!piece.trimmed().isEmpty()) {
            pieces.append(piece.trimmed());
        }
    }
    return pieces;
}

bool PhoneNumberCall::call(QWidget* screen, const QString& text, const QString& sheetTitle)
{
    const QStringList pieces = numbers(text);
    if (pieces.isEmpty()) {
        return false;
    }
    if (pieces.size() == 1) {
        PhoneDialer::dial(pieces.first(), screen);
        return true;
    }
    // The choice comes after this function has returned, so the callback holds its own copy of the
    // numbers and a guarded pointer to the screen.
    auto* sheet = new ActionSheet(
        sheetTitle, QString(), QString(), pieces,
        [pieces, owner = QPointer<QWidget>(screen)](ActionSheet* s, int index) {
            // The cancel button and an index outside the list dial nothing.
            if (index != s->cancelButtonIndex() && index >= 0 && index < pieces.size()) {
                PhoneDialer::dial(pieces.at(index), owner);
            }
        });
    sheet->setObjectName(QStringLiteral("telSheet"));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(QStringLiteral("取消")));
    sheet->showInView(screen);
    return true;
}
