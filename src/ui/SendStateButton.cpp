/*
 * Overlays a spinner on a button and switches between spinner, failure picture and an empty face
 * according to the message's state. A new button already spins, so it looks like Sending until
 * setStateType is called.
 */
#include "ui/SendStateButton.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/ImageNamed.h"
#include "ui/UiPictures.h"

SendStateButton* SendStateButton::buttonWithType(QWidget* parent)
{
    return new SendStateButton(parent);
}

SendStateButton::SendStateButton(QWidget* parent)
    : Button(parent),
      m_spinner(new ActivityIndicatorView(ActivityIndicatorView::Style::White, this))
{
    m_spinner->setObjectName(QStringLiteral("statusSpinner"));
    m_spinner->startAnimating();
    placeSpinner();
}

void SendStateButton::setFrame(const QRect& frame)
{
    setGeometry(frame);
    // A hidden widget gets its resize event only when it is shown, so the spinner is placed here
    // as well.
    placeSpinner();
}

void SendStateButton::resizeEvent(QResizeEvent* event)
{
    Button::resizeEvent(event);
    placeSpinner();
}

void SendStateButton::placeSpinner()
{
    const int s = m_spinner->height();
    // The same offset serves as left and top margin: a 20-pixel spinner in a 30-pixel button sits
    // at (5, 5).
    const int offset = (height() - s) / 2;
    m_spinner->move(offset, offset);
}

void SendStateButton::setStateType(int stateType)
{
    initUiPictures();
    switch (stateType) {
    case Sent:
        m_spinner->stopAnimating();
        // The empty picture clears the one a previous Failed state left.
        setImage(QPixmap(), ControlState::Normal);
        break;
    case Sending:
        m_spinner->startAnimating();
        setImage(QPixmap(), ControlState::Normal);
        break;
    case Failed:
        m_spinner->stopAnimating();
        setImage(imageNamed(QStringLiteral("not-send")), ControlState::Normal);
        break;
    // An unknown value leaves the spinner and picture as they were.
    default:
        break;
    }
}

void SendStateButton::setRuning(bool running)
{
    // Only shows or hides the spinner; the picture stays as setStateType left it.
    m_spinner->setVisible(running);
}
