#pragma once
// Places a phone call as far as a desktop can: the number is checked (digits, "+", "-" and
// blanks only), copied to the clipboard and told to the user through the program's alert (the
// program installs it at launch), so the user can dial it on a phone. Tests install a recorder
// instead. Main thread only.
#include <QString>
#include <functional>

class QWidget;

class PhoneDialer
{
public:
    PhoneDialer() = delete;

    // Whether the text is a number that can be dialled.
    static bool isDialable(const QString& number);
    // False, and nothing shown, for a number that cannot be dialled. The notice stands in the
    // program's window, as every alert does, whatever parent the caller names.
    static bool dial(const QString& number, QWidget* parent = nullptr);

    // How the copied number is told: a notice with this title and message. The program's alert
    // is installed at launch; without one the number is only logged.
    using Notice = std::function<void(const QString& title, const QString& message)>;
    static void setNotice(Notice notice);

    // Receives every dialled number in place of the copy and the notice; an empty function
    // restores them.
    static void setRecorderForTesting(std::function<void(const QString& number)> recorder);
};
