#pragma once
// The focus while one screen takes another's place. A widget hidden with the focus in it hands
// the focus on as Tab would, to the next input of the window, and a line edit given the focus
// by Tab selects all its text: the next key typed would replace it. Screens swapped here leave
// the focus on a keeper meanwhile, and the screen shown gets back where its own focus was when
// it was covered, or the focus goes nowhere.
#include <functional>

class QWidget;

class FocusHandOver
{
public:
    // Runs swap, which hides from and shows to. keeper is a widget that stays on screen through
    // the swap (a parent of both); a focus that was not in from is left alone.
    static void swapScreens(QWidget* keeper, QWidget* from, QWidget* to,
                            const std::function<void()>& swap);
};
