#pragma once
// One identity card of the identity chooser: the identity's kind, school and (for parents)
// child, with a check mark on the current identity.
//
// The card paints its texts and mark itself. A screen of cards is rebuilt on every scroll of a
// long list, and a card of child widgets (three wrapped labels and a button in a layout) cost
// several times what painting the same texts costs.
#include "platform/IndexPath.h"
#include "session/UserIdentity.h"

#include <QFont>
#include <QStaticText>
#include <QWidget>
#include <memory>

class UserIdentityCell;

// Told when a card's check mark is tapped.
class UserIdentityCellDelegate
{
public:
    virtual ~UserIdentityCellDelegate() = default;
    virtual void userIdentityCell(UserIdentityCell* cell, const IndexPath& indexPath) = 0;
};

class UserIdentityCell : public QWidget
{
    Q_OBJECT
public:
    explicit UserIdentityCell(QWidget* parent = nullptr);

    // What the card shows: the identity's kind, its school, and its child ("" when none shows).
    QString identityText() const { return m_identityLal.text(); }
    QString schoolText() const { return m_schoolLbl.text(); }
    QString studentNameText() const
    {
        return m_studentNameShown ? m_studentNameLbl.text() : QString();
    }
    // Whether the check mark shows: only on the current identity.
    bool isStatusSelected() const { return m_statusSelected; }
    // Where the check mark stands, in the card's coordinates.
    QRect statusRect() const;

    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath& indexPath) { m_indexPath = indexPath; }
    UserIdentityCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(UserIdentityCellDelegate* delegate) { m_delegate = delegate; }

    std::shared_ptr<UserIdentity> userID() const { return m_userID; }
    // Stores the identity and sets the texts by its user type.
    void setUserID(const std::shared_ptr<UserIdentity>& identity);

    void changeStatus();
    void selectStatusBtn();
    void diselectStatusBtn();

signals:
    // The card itself (not its check mark) was tapped.
    void tapped(const IndexPath& indexPath);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The check mark's action.
    void selectStautsBtn();
    void setText(QStaticText& line, const QString& text);

    QFont m_identityFont;
    QFont m_schoolFont;
    QFont m_studentNameFont;
    QStaticText m_identityLal;
    QStaticText m_schoolLbl;
    QStaticText m_studentNameLbl;
    bool m_studentNameShown = false;
    bool m_statusSelected = false;
    bool m_pressedOnStatus = false;
    IndexPath m_indexPath;
    std::shared_ptr<UserIdentity> m_userID;
    UserIdentityCellDelegate* m_delegate = nullptr; // not owned
};
