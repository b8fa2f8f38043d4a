#pragma once
// Places a phone call as far as a desktop can: the number is checked (digits, "+", "-" and
// blanks only), copied to the clipboard and shown in a dialog, so the user can dial it on a
// phone. Tests install a recorder instead of the dialog. Main thread only.
#include <QString>
#include <functional>

class QWidget;

class PhoneDialer
{
public:
    PhoneDialer() = delete;

    // Whether the text is a number that can be dialled.
    static bool isDialable(const QString& number);
    // False, and nothing shown, for a number that cannot be dialled.
    static bool dial(const QString& number, QWidget* parent = nullptr);

    // Receives every dialled number in place of the dialog; an empty function restores it.
    static void setRecorderForTesting(std::function<void(const QString& number)> recorder);
};
