#pragma once
// What a parent without any terminal sees: add a terminal (the scanner), read about terminals
// and buy one (the service's web pages).
#include "ui/BaseScreen.h"

class Button;

class NoTerminalScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit NoTerminalScreen(QWidget* parent = nullptr);

    Button* addTerminalButton() const { return m_addTerminalButton; }
    Button* aboutTerminalButton() const { return m_aboutTerminalButton; }
    Button* buyTerminalButton() const { return m_buyTerminalButton; }

    void buttonAction(QObject* sender);

protected:
    void viewDidLoad() override;

private:
    Button* m_addTerminalButton = nullptr;
    Button* m_aboutTerminalButton = nullptr;
    Button* m_buyTerminalButton = nullptr;
};
