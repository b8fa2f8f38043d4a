/*
 * Adds a check box to the collapsible class header; a tap flips it before the delegate hears of
 * it, so the delegate reads the new state.
 */
#include "messages/PickerClassHeaderView.h"

#include "platform/Button.h"
#include "platform/ImageNamed.h"

PickerClassHeaderView::PickerClassHeaderView(QWidget* parent) : ParentsHeader(parent)
{
    m_selectedBtn = new Button(this);
    m_selectedBtn->setObjectName(QStringLiteral("selectedBtn"));
    m_selectedBtn->setImage(imageNamed(QStringLiteral("All_check_flag_off")));
    m_selectedBtn->setImage(imageNamed(QStringLiteral("All_check_flag_on")),
                            Button::ControlState::Selected);
    connect(m_selectedBtn, &Button::clicked, this, &PickerClassHeaderView::selectedBtnTouch);
}

void PickerClassHeaderView::selectedBtnTouch()
{
    m_selectedBtn->setSelected(!m_selectedBtn->isSelected());
    if (m_delegate) {
        m_delegate->parentsMultipleHeader(this, m_selectedBtn);
    }
}

void PickerClassHeaderView::changeMultipleState(bool selected)
{
    m_selectedBtn->setSelected(selected);
}

void PickerClassHeaderView::layoutViews()
{
    // The base layout raises its button over the whole header, so the check box has to be raised
    // after it, or its taps would open or close the class instead.
    ParentsHeader::layoutViews();
    m_selectedBtn->setGeometry(width() - 15 - 28, (height() - 28) / 2, 28, 28);
    m_selectedBtn->raise();
}
