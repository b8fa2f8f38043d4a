#pragma once
// Whether a text input that lost the focus only lent it: another window or a popup gives it
// back when it goes, and so does an alert over the screen when it closes. Editing that ends
// when its input loses the focus goes on through such a loan, with its bar and its keyboard.
class QFocusEvent;

class FocusLoan
{
public:
    // For an input's focus-out event, while it is being delivered.
    static bool isLoan(const QFocusEvent* event);
};
