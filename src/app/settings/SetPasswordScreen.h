#pragma once
// Sets a login password with 3/7: the user's own (form 1; a success logs the user out) or a
// student account's (any other form; a success closes the screen). A change that lands while a
// later one of the same password waits or is on its way says nothing (the later one speaks);
// one that lands over a newer password typed in the form, not sent, keeps the form and the
// session and tells that the password sent before is in force (LandedPassword). A student's
// change that lands after its form was left is told where the user is, and so is a change of
// either kind whose answer did not come after its form was left (as of unknown outcome); one
// that lands late over a form emptied since is told, and closes it, as one in time.
#include "platform/TableView.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <QString>

class SetPasswordCell;
class NavigationController;
class QLineEdit;
class WriteFlow;

class SetPasswordScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int form READ form WRITE setForm)
    Q_PROPERTY(QString student_uid READ student_uid WRITE setStudent_uid)
public:
    explicit SetPasswordScreen(QWidget* parent = nullptr);

    // 1: the user's own password; any other value: the password of student_uid.
    int form() const { return m_form; }
    void setForm(int form);
    QString student_uid() const { return m_student_uid; }
    // Set after the screen has loaded, the header shows the new account at once.
    void setStudent_uid(const QString& uid);

    TableView* tableView() const { return m_tableView; }
    // The new password (tag 100) and its repetition (tag 101).
    QLineEdit* passwordField() const;
    QLineEdit* repeatField() const;

    // What is wrong with the new password, checked in order, or the empty text when it may be
    // sent: different repetition, too short, not letters, digits, "|" and "_" up to 16, one
    // character repeated, or the fixed weak password.
    static QString passwordProblem(const QString& password, const QString& repeat);

    // What the user is told where they are when a student's change lands after its form was
    // left: the account, and that the password sent last is the one it logs in with.
    static QString studentChangedText(const QString& studentUid);

    void initUserInterface();
    // Checks the fields and sends 3/7 through the screen's write flow.
    void networkWithFinish();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForFooter(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    void textFieldDidBeginEditing(QLineEdit* textField) override;
    bool textFieldShouldReturn(QLineEdit* textField) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // After the own password changed the session ends; the stack returns to the login form.
    static void ownPasswordChanged(QPointer<NavigationController> nav);
    void studentPasswordChanged();
    void makeFinishFlow();
    // What the change writes: the own account's password, or the student's.
    QString passwordSubject() const;
    // What the two fields hold now, as digests (LandedPassword::typedDigest).
    QString typedNow() const;

    int m_form = 0;
    QString m_student_uid;
    QPointer<TableView> m_tableView;
    // The field being edited.
    QPointer<QLineEdit> m_editingField;
    bool m_fieldsDelegated = false;
    WriteFlow* m_finishFlow = nullptr;
};
