#pragma once
// The notice search: a text field and a search button over one list page that shows the
// received (type 5) or own (type 6) notices whose title holds the text. It reports a tapped,
// deleted or edited result through three blocks.
#include "messages/NotificationListView.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class Button;
class QLineEdit;

class NoticeSearchView : public QWidget, public NotificationListViewDelegate
{
    Q_OBJECT
public:
    NoticeSearchView(const QRect& frame, int type, QWidget* parent = nullptr);

    int type() const { return m_type; }
    QLineEdit* textField() const { return m_textField; }
    Button* searchButton() const { return m_searchButton; }
    NotificationListView* listView() const { return m_listView; }

    // Close the panel.
    void dismissSelfBlock(std::function<void()> block) { m_signBlock = std::move(block); }
    // false: a result was tapped and the holder filled; true: a result was deleted.
    void didChangeValues(std::function<void(bool deleted)> block)
    {
        m_changeBlock = std::move(block);
    }
    // The edit button of an own result.
    void didEditValues(std::function<void(const QString& notiID)> block)
    {
        m_editBlock = std::move(block);
    }

    // The search button: closes the panel when the field is not being edited, else searches.
    void searchOrDismiss();
    // The keyboard's return key: searches for a text that is not empty.
    bool textFieldShouldReturn();

    void notificationListView(NotificationListView* view, const QList<NotificationListModel>& notis,
                              int selectIndex) override;
    void notificationListView_Dele(NotificationListView* view) override;
    void notificationListView_Edit(NotificationListView* view, const QString& notiID) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setEditing(bool editing);

    int m_type;
    bool m_placed = false;
    QLineEdit* m_textField;
    Button* m_searchButton;
    NotificationListView* m_listView;
    std::function<void()> m_signBlock;
    std::function<void(bool)> m_changeBlock;
    std::function<void(const QString&)> m_editBlock;
};
