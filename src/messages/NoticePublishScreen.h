/*
 * Declares the publishing form and the delegate it tells when a notice has gone out. The screen
 * serves as data source and delegate of its own table, and also receives the answers of the class
 * chooser and the picture strip. These answers and the taps fill the private members, from which
 * the write flow later builds the request. Widgets are held by QPointer because they are moved
 * into table cells and can be destroyed separately from the screen.
 */
#pragma once
// The older notice publisher: classes, recipient kinds (parents, students, teachers), custom
// groups, title and content, pictures and the publish time on one fixed table; it sends the
// same publish and change requests as the compose screen.
#include "messages/ComposeClassChooserScreen.h"
#include "messages/NotificationDetailsModel.h"
#include "messages/NotificationGroupView.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/DataButton.h"
#include "ui/DatePanelView.h"
#include "ui/FormScreen.h"
#include "ui/PictureStripView.h"
#include "write/WriteFlow.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "ui/PlaceholderTextView.h"
class ListScreenKit;
class NoticePublishScreen;
class TableView;

// Implemented by whoever opens the form and wants to know that it finished. The method has an
// empty body, so overriding it is optional.
class NoticePublishScreenDelegate
{
public:
    virtual ~NoticePublishScreenDelegate() = default;
    virtual void notificationPublishDidFinish(NoticePublishScreen* vc) { Q_UNUSED(vc) }
};

// FormScreen comes first in the base list because Qt's moc expects the QObject base there; the
// other bases are plain interfaces.
class NoticePublishScreen : public FormScreen,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public PictureStripViewDelegate,
                            public ComposeClassChooserDelegate
{
    Q_OBJECT
public:
    static QString storyboardName() { return QStringLiteral("Notification"); }
    static QString identifier() { return QStringLiteral("NotificationPubishVC"); }
    // A UTF-8 literal, so it has to pass through QString::fromUtf8 before it is compared with the
    // editor's text.
    static constexpr const char* kContentPlaceholder = "请输入通知详情";

    explicit NoticePublishScreen(QWidget* parent = nullptr);

    void setDelegate(NoticePublishScreenDelegate* delegate);
    QString notiID() const { return m_notiID; }
    // Has to be called before the view loads: viewDidLoad decides once whether to load a notice.
    // An empty id means a new one.
    void setNotiID(const QString& id) { m_notiID = id; }

    QString classIDs() const { return m_classIDs; }
    // Tags of the ticked buttons in order of selection: 100 to 102 for kinds, 200 and up for
    // groups.
    QList<int> ggButtonsArray() const { return m_ggButtonsArray; }
    QString timeStr() const { return m_timeStr; }
    TableView* tableView() const { return m_tableView; }
    QLabel* classLabel() const { return m_classLabel; }
    QLineEdit* titleField() const { return m_titleField; }
    PlaceholderTextView* contentView() const { return m_contentView; }
    NotificationGroupView* groupView() const { return m_groupView; }
    // Null until the header of section 5 has been built, and replaced whenever that header is
    // built again, so do not keep the pointer.
    DataButton* pushButton() const { return m_pushButton; }
    // The recipient-kind button of the tag (100 parents, 101 students, 102 teachers).
    DataButton* kindButton(int tag) const;

    // Flips the button and records or removes its tag; calling it twice restores the selection.
    void toggle(DataButton* button);
    void publish();
    // The teacher picks the publish time.
    void setTime(const QDateTime& date);

    void publishHomeworkSelectClass(ComposeClassChooserScreen* vc,
                                    const QVariantList& classModelArray, const QString& classNames,
                                    const QString& classIDs,
                                    const QList<IndexPath>& selectRows) override;
    void pictureStripHeightChanged(PictureStripView* view, qreal height,
                                   const QVariantList& imageArray,
                                   const QVariantList& imageNamesArray) override;
    void navBarButtonItemAction(QObject* sender) override;
    bool textViewShouldBeginEditing(QTextEdit* textView) override;
    void textViewDidEndEditing(QTextEdit* textView) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildRows();
    void loadGroups();
    void loadNotice();
    void applyNotice(const NotificationDetailsModel& model);
    void selectNoticeGroups();
    void showTimePanel();
    // Shows the publish time, picked or the present moment.
    void showTime(const QDateTime& date);
    void setUpWriteFlow();
    // The chosen recipient kinds ("genearch,student"...) and custom groups ("31,32,").
    QString recipientKinds() const;
    QString recipientGroups() const;
    // What a press sends (10/4 or 10/5), with the uploaded pictures.
    QVariantMap publishContext(const UploadedPictures& pictures) const;

    NoticePublishScreenDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    // Tells a destroyed delegate object from a delegate that is no QObject, as m_delegateObject is
    // null in both cases.
    bool m_delegateIsObject = false;
    // Empty while the notice is new. The flow may fill it in when an earlier press turns out to
    // have made the notice, and from then on the form edits.
    QString m_notiID;
    QString m_classIDs;
    QList<int> m_ggButtonsArray;
    // The usable images of the strip, replaced as a whole at each change.
    QList<QImage> m_images;
    // The publish time as formatted for sending, also shown in the time label.
    QString m_timeStr;
    // The teacher picked the publish time; until then it is the moment of the press.
    bool m_timeChosen = false;
    // Zero until the group view reports its height, so the row takes no space before that.
    qreal m_groupH = 0;
    // The value 10 means no pictures, and heightForRow turns it into 0.
    qreal m_addImageH = 10;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    // Indexed by section number; the widgets move between cells and are not made anew on a reload.
    QList<QPointer<QWidget>> m_rows; // one content widget per section
    QPointer<QLabel> m_classLabel;
    QPointer<QLineEdit> m_titleField;
    QPointer<PlaceholderTextView> m_contentView;
    QPointer<NotificationGroupView> m_groupView;
    QPointer<PictureStripView> m_addImage;
    QPointer<QLabel> m_timeLabel;
    QPointer<DataButton> m_pushButton;
    QList<QPointer<DataButton>> m_kindButtons;
    QPointer<DatePanelView> m_dateView;
    // Empty until a notice has been loaded, which keeps selectNoticeGroups from ticking anything
    // on a new form.
    std::optional<NotificationDetailsModel> m_notice;
    // Set once the groups have been handed to the group view; together with m_notice it lets the
    // later of the two answers tick the groups.
    bool m_groupsLoaded = false;
    // Holds the push choice, because the button showing it is recreated with its header.
    bool m_pushSelected = false;
    // Created in the constructor with the screen as parent, which deletes it.
    WriteFlow* m_flow = nullptr;
};
