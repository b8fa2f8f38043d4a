#pragma once
// The class header of the teacher's contact picker: the collapsible header of a class with a
// whole-class check box at its right.
#include "messages/ParentsHeader.h"

class PickerClassHeaderView;

class PickerClassHeaderViewDelegate
{
public:
    virtual ~PickerClassHeaderViewDelegate() = default;
    // The whole-class check was tapped; it has already changed its state.
    virtual void parentsMultipleHeader(PickerClassHeaderView* header, Button* selectedBtn) = 0;
};

class PickerClassHeaderView : public ParentsHeader
{
    Q_OBJECT
public:
    explicit PickerClassHeaderView(QWidget* parent = nullptr);
    static PickerClassHeaderView* parentsHeader() { return new PickerClassHeaderView; }

    Button* selectedBtn() const { return m_selectedBtn; }
    PickerClassHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerClassHeaderViewDelegate* delegate) { m_delegate = delegate; }
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }

    void selectedBtnTouch();
    // Sets the check without telling the delegate.
    void changeMultipleState(bool selected);

protected:
    void layoutViews() override;

private:
    Button* m_selectedBtn;
    PickerClassHeaderViewDelegate* m_delegate = nullptr;
    int m_section = 0;
};
