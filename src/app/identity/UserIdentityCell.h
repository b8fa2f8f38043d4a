#pragma once
// One identity card of the identity chooser: the identity's kind, school and (for parents)
// child, with a check mark on the current identity.
#include "platform/Button.h"
#include "platform/IndexPath.h"
#include "session/UserIdentity.h"

#include <QFrame>
#include <QLabel>
#include <memory>

class UserIdentityCell;

// Told when a card's check mark is tapped.
class UserIdentityCellDelegate
{
public:
    virtual ~UserIdentityCellDelegate() = default;
    virtual void userIdentityCell(UserIdentityCell* cell, const IndexPath& indexPath) = 0;
};

class UserIdentityCell : public QFrame
{
    Q_OBJECT
public:
    explicit UserIdentityCell(QWidget* parent = nullptr);

    Button* statusBtn() const { return m_statusBtn; }
    QLabel* identityLal() const { return m_identityLal; }
    QLabel* schoolLbl() const { return m_schoolLbl; }
    QLabel* studentNameLbl() const { return m_studentNameLbl; }

    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath& indexPath) { m_indexPath = indexPath; }
    UserIdentityCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(UserIdentityCellDelegate* delegate) { m_delegate = delegate; }

    std::shared_ptr<UserIdentity> userID() const { return m_userID; }
    // Stores the identity and fills the labels by its user type.
    void setUserID(const std::shared_ptr<UserIdentity>& identity);

    void changeStatus();
    void selectStatusBtn();
    void diselectStatusBtn();

signals:
    // The card itself (not its check mark) was tapped.
    void tapped(const IndexPath& indexPath);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The check mark's action.
    void selectStautsBtn();

    Button* m_statusBtn;
    QLabel* m_identityLal;
    QLabel* m_schoolLbl;
    QLabel* m_studentNameLbl;
    IndexPath m_indexPath;
    std::shared_ptr<UserIdentity> m_userID;
    UserIdentityCellDelegate* m_delegate = nullptr; // not owned
};
