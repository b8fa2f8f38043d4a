/*
 * Builds buttons that show one picture in the normal state and another when selected, optionally
 * with a number stored on the button so that a shared click handler can tell them apart.
 */
#include "ui/PictureButtons.h"

#include "platform/Button.h"

// Without a parent, the caller has to delete the button or place it in a widget that will own it.
Button* PictureButtons::buttonWithNormalImage(const QPixmap& normal, const QPixmap& selected,
                                              QWidget* parent)
{
    auto* button = new Button(parent);
    button->setImage(normal, Button::ControlState::Normal);
    button->setImage(selected, Button::ControlState::Selected);
    return button;
}

Button* PictureButtons::buttonWithNormalImage(const QPixmap& normal, const QPixmap& selected,
                                              int tag, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setProperty("tag", tag);
    button->setImage(normal, Button::ControlState::Normal);
    button->setImage(selected, Button::ControlState::Selected);
    return button;
}
