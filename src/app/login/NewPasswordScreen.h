#pragma once
// The new password, typed twice and checked here, sent as a new account (3/30) or as the
// new password of an existing one (3/7); success returns to the login screen, also when it
// lands after the form was left while the user is still on the way to it.
#include "platform/ViewController.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class QLabel;
class NavigationController;
class WriteFlow;

class NewPasswordScreen : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString telStr READ telStr WRITE setTelStr)
    Q_PROPERTY(int inputPWDType READ inputPWDType WRITE setInputPWDType)
    Q_PROPERTY(qint64 uid READ uid WRITE setUid)
public:
    explicit NewPasswordScreen(QWidget* parent = nullptr);

    QLineEdit* passwordLabel() const { return m_passwordLabel; }
    QLineEdit* confirmPasswordLabel() const { return m_confirmPasswordLabel; }
    QPushButton* confirmBtn() const { return m_confirmBtn; }

    QString telStr() const { return m_telStr; }
    void setTelStr(const QString& tel) { m_telStr = tel; }
    // 0 registration, 1 password reset.
    int inputPWDType() const { return m_inputPWDType; }
    void setInputPWDType(int type) { m_inputPWDType = type; }
    qint64 uid() const { return m_uid; }
    void setUid(qint64 uid) { m_uid = uid; }

    void setupUI();
    void confirmBtnClicked();
    void leftItemCLicked();
    void showAlertViewWithMessage(const QString& message);

    // The fixed weak password, refused as too simple.
    static QString weakPassword();

    bool shouldAutorotate() const override { return false; }
    InterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return InterfaceOrientationPortrait;
    }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void popToLogin();
    // A new account (kind 0, tel) or password (kind 1, uid) has landed after its form was left:
    // where the user still stands on the way to the login screen, only the screens of this
    // flow above it, they go (animated) and true is answered; anywhere else nothing moves.
    static bool leaveFinishedFlow(const QPointer<NavigationController>& nav, int kind,
                                  const QString& tel, qint64 uid);
    // Back: pops, and a press that waits goes on without the screen.
    void leave();
    void makeConfirmFlow();
    // What the write makes or changes: the number's account, or the account's password.
    QString subjectNow() const;
    // What the two fields hold now, as digests (LandedPassword::typedDigest).
    QString typedNow() const;

    QLineEdit* m_passwordLabel = nullptr;
    QLineEdit* m_confirmPasswordLabel = nullptr;
    QPushButton* m_confirmBtn = nullptr;
    QString m_telStr;
    int m_inputPWDType = 0;
    qint64 m_uid = 0;
    WriteFlow* m_confirmFlow = nullptr;
};
