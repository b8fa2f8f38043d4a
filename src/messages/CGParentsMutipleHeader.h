#pragma once
// The class header of the teacher's contact picker: the collapsible header of a class with a
// whole-class check box at its right.
#include "messages/ParentsHeader.h"

class CGParentsMutipleHeader;

class CGParentsMutipleHeaderDelegate
{
public:
    virtual ~CGParentsMutipleHeaderDelegate() = default;
    // The whole-class check was tapped; it has already changed its state.
    virtual void parentsMutipleHeader(CGParentsMutipleHeader* header, Button* selectedBtn) = 0;
};

class CGParentsMutipleHeader : public ParentsHeader
{
    Q_OBJECT
public:
    explicit CGParentsMutipleHeader(QWidget* parent = nullptr);
    static CGParentsMutipleHeader* parentsHeader() { return new CGParentsMutipleHeader; }

    Button* selectedBtn() const { return m_selectedBtn; }
    CGParentsMutipleHeaderDelegate* delegate() const { return m_delegate; }
    void setDelegate(CGParentsMutipleHeaderDelegate* delegate) { m_delegate = delegate; }
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }

    void selectedBtnTouch();
    // Sets the check without telling the delegate.
    void changeMutipleState(bool selected);

protected:
    void layoutViews() override;

private:
    Button* m_selectedBtn;
    CGParentsMutipleHeaderDelegate* m_delegate = nullptr;
    int m_section = 0;
};
