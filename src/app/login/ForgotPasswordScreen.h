#pragma once
// Password reset, first step: the registration screen's flow for an existing account,
// remembering the account id the code check returns for the password screen.
#include "app/login/RegistrationScreen.h"

class ForgotPasswordScreen : public RegistrationScreen
{
    Q_OBJECT
public:
    explicit ForgotPasswordScreen(QWidget* parent = nullptr);

    qint64 uid() const { return m_uid; }

    void nextStepBtnClicked() override;
    void leftItemCLicked();

protected:
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    int authCodeType() const override { return 1; }

private:
    qint64 m_uid = 0;
};
