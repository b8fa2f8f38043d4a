#pragma once
// The Me tab's header block for identities with a school: the school, the name line and the
// identity line, in white on the header's colour.
#include <QLabel>
#include <QWidget>

class TeacherInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit TeacherInfoView(QWidget* parent = nullptr);

    QLabel* schoolLbl() const { return m_schoolLbl; }
    QLabel* teacherOrParentUserNameLbl() const { return m_userNameLbl; }
    QLabel* teacherOrParentIdentityLbl() const { return m_identityLbl; }

private:
    QLabel* m_schoolLbl;
    QLabel* m_userNameLbl;
    QLabel* m_identityLbl;
};
