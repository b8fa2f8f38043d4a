/*
 * Builds a six-section form for writing or changing a notice and sends it through a WriteFlow. The
 * constructor sets up the flow first; viewDidLoad then builds the widgets, fills the table and
 * asks for the groups and, when a notice id is set, for that notice. Taps, chooser answers and
 * picture changes land in members such as m_ggButtonsArray, m_classIDs, m_images and m_timeStr,
 * and the flow's callbacks read those only when they run. publishContext turns them into the
 * request. The notice id must be in place before the view loads, because viewDidLoad picks between
 * creating and editing there.
 */
#include "messages/NoticePublishScreen.h"

#include "common/Tools.h"
#include "messages/ComposeLog.h"
#include "messages/ComposeRequests.h"
#include "messages/NoticeRequests.h"
#include "net/RequestCapture.h"
#include "platform/AppWindow.h"
#include "platform/Clock.h"
#include "platform/ImageNamed.h"
#include "platform/Log.h"
#include "platform/LogForm.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "session/AllClassesText.h"
#include "session/BaseUser.h"
#include "session/ClassIdText.h"
#include "ui/CheckPicture.h"
#include "ui/ListScreenKit.h"
#include "ui/PlaceholderTextView.h"
#include "ui/PublishLeaveQuestion.h"
#include "ui/Theme.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteSubject.h"

namespace
{

// The position in the list is the section number, so its order has to match m_rows in buildRows. A
// section outside 0 to 5 gives an empty string, since value() does not assert on a bad index.
QString cellIdentifier(int section)
{
    static const QStringList ids{QStringLiteral("Notification_Publish_Cell_0"),
                                 QStringLiteral("Notification_Publish_Cell_1"),
                                 QStringLiteral("group"),
                                 QStringLiteral("Notification_Publish_Cell_3"),
                                 QStringLiteral("addImage"),
                                 QStringLiteral("Notification_Publish_Cell_4")};
    return ids.value(section);
}

const QColor kLightGray(170, 170, 170);

// Sets two palette roles because labels draw with WindowText while text editors draw with Text;
// with one role missing, one of the two kinds of widget would keep its old colour.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    w->setPalette(pal);
}

// Maps a kind button's tag to the word sent for it. The empty default matters: recipientKinds
// skips a tag that has no name instead of adding a stray comma.
QString kindName(int tag)
{
    switch (tag) {
    case 100:
        return QStringLiteral("genearch");
    case 101:
        return QStringLiteral("student");
    case 102:
        return QStringLiteral("teacher");
    default:
        return {};
    }
}

} // namespace

NoticePublishScreen::NoticePublishScreen(QWidget* parent) : FormScreen(parent)
{
    setTitle(QStringLiteral("发布通知"));
    // The flow is wired before any field exists. That works because its callbacks look up the
    // members when they run, not now; a callback that may run before the view loads must check its
    // widgets for null.
    setUpWriteFlow();
}

void NoticePublishScreen::setDelegate(NoticePublishScreenDelegate* delegate)
{
    m_delegate = delegate;
    // A delegate that is also a QObject is tracked by a QPointer, which turns null when the object
    // is destroyed. The flag remembers that there was an object, so a null pointer can be told
    // apart from a delegate that never was one. A delegate that is no QObject is not tracked and
    // has to outlive its use here.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void NoticePublishScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    // Must come before buildRows, which gives this text to the time label.
    m_timeStr = Tools::formatDateToNSStringFromNSDate(Clock::now());
    setRightItemTitle(QStringLiteral("完成"));
    // Tested once, at load. Only a form that starts without an id gets the search for an already
    // made notice; an id set later by the flow changes how the next press is sent but not this
    // wiring.
    if (m_notiID.isEmpty()) {
        // A new notice sent twice is two notices: after a lost answer the teacher's own
        // notices are asked first for one with this title, text and publish time.
        m_flow->createsRecord(
            [this](std::function<void(WriteFlow::Found)> answer) {
                NoticeRequests::findOwnNotice(
                    this, m_titleField->text(), m_contentView->text(), m_timeStr,
                    m_timeChosen ? RecordSearch::Planned::Chosen : RecordSearch::Planned::Now,
                    m_flow->lookUpSince(), std::move(answer));
            },
            QStringLiteral("发布成功"));
        // Written on after a lost answer that then lands, the form becomes the editor of the
        // notice the earlier press made: its next press changes that notice.
        m_flow->whenMadeUnderChange(
            WriteFlow::MadeUnderChange::Editor,
            [this](const WriteResult& made, std::function<void(bool)> done) {
                NoticeRequests::findMade(this, made, m_flow->lookUpSince(),
                                         [this, done](const QString& id) {
                                             if (!id.isEmpty()) {
                                                 // The id is stored before done(true) is called, so
                                                 // whatever the flow does next already sees an edit:
                                                 // write and writesTo both test m_notiID. An empty id
                                                 // leaves the form creating a new notice.
                                                 m_notiID = id;
                                             }
                                             done(!id.isEmpty());
                                         });
            });
    }
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Each section has its own cell identifier, so a section's content widget is not mixed with
    // another's. The factory captures id by value because it runs after this loop step has ended.
    for (int s = 0; s < 6; ++s) {
        const QString id = cellIdentifier(s);
        m_tableView->registerCell(id, [id] {
            auto* cell = new TableViewCell(id);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            return cell;
        });
    }
    // The rows and their cell kinds have to exist before reloadData, as cellForRow takes its
    // content from m_rows.
    buildRows();
    m_tableView->reloadData();
    // The groups and the notice are asked for without waiting for each other and may arrive in
    // either order; selectNoticeGroups copes with both.
    loadGroups();
    // An edited notice is loaded once; its own publish time is not used.
    if (!m_notiID.isEmpty()) {
        loadNotice();
    }
}

// Creates the content of all six sections once and keeps it for the life of the form. The cells
// only borrow these widgets, so typed text and ticked boxes survive each reload of the table.
void NoticePublishScreen::buildRows()
{
    const int w = AppWindow::kPhoneWidth;
    // A content widget starts as a hidden child of the screen, so it does not show at the screen's
    // corner before cellForRow moves it into a cell.
    auto holder = [this](int height) {
        auto* widget = new QWidget(this);
        widget->resize(AppWindow::kPhoneWidth, height);
        widget->hide();
        return widget;
    };
    QWidget* classes = holder(44);
    m_classLabel = new QLabel(QStringLiteral("选择班级"), classes);
    m_classLabel->setProperty("tag", 10);
    m_classLabel->setObjectName(QStringLiteral("classLabel"));
    m_classLabel->setGeometry(20, 0, w - 40, 44);

    QWidget* kinds = holder(44);
    const QStringList kindTitles{QStringLiteral("家长"), QStringLiteral("学生"),
                                 QStringLiteral("老师")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new DataButton(kinds);
        // Splits the width between the 20-point margins into three columns, multiplying before the
        // integer division. With a width of 320 the buttons start at 20, 113 and 206.
        button->setGeometry(20 + i * (w - 40) / 3, 12, 80, 20);
        button->setTitle(kindTitles.at(i));
        QFont font = button->font();
        font.setPixelSize(14);
        button->setFont(font);
        button->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false));
        button->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true),
                         Button::ControlState::Selected);
        // Tags 100 to 102 follow the order of the titles, and kindButton, kindName and
        // recipientKinds depend on it. Reordering the titles alone would send the wrong kind.
        button->setProperty("tag", 100 + i);
        button->setObjectName(QStringLiteral("kind%1").arg(100 + i));
        connect(button, &QAbstractButton::clicked, this, [this, button] { toggle(button); });
        m_kindButtons.append(button);
    }

    // The height of 1 is a placeholder; the height block below sets the real one.
    QWidget* groups = holder(1);
    m_groupView = new NotificationGroupView(groups);
    m_groupView->setObjectName(QStringLiteral("groupView"));
    m_groupView->resize(w, 10);
    QPointer<NoticePublishScreen> self(this);
    m_groupView->setToggleBlock([self](DataButton* button) {
        if (self) {
            self->toggle(button);
        }
    });
    m_groupView->setHeightBlock([self, groups](int height) {
        if (!self) {
            return;
        }
        // The height is stored before the reload because heightForRow answers from m_groupH during
        // it. The holder is resized as well, or the group view would be clipped to the old height.
        self->m_groupH = height;
        groups->resize(groups->width(), height);
        self->m_tableView->reloadData();
    });

    QWidget* texts = holder(132);
    m_titleField = new QLineEdit(texts);
    m_titleField->setProperty("tag", 300);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(QStringLiteral("请输入通知标题"));
    m_titleField->setGeometry(20, 6, w - 40, 34);
    m_contentView = new PlaceholderTextView(texts);
    m_contentView->setProperty("tag", 301);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setGeometry(15, 44, w - 30, 84);
    // The hint is real text in the editor, only coloured grey. Code that reads the content must
    // therefore compare it with kContentPlaceholder, as the content check in setUpWriteFlow does.
    m_contentView->setText(QString::fromUtf8(kContentPlaceholder));
    setTextColour(m_contentView, kLightGray);
    setDelegateOfTextField(m_titleField);
    setDelegateOfTextView(m_contentView);

    QWidget* pictures = holder(100);
    m_addImage = new PictureStripView(pictures);
    m_addImage->setObjectName(QStringLiteral("addImage"));
    m_addImage->setGeometry(0, 0, w, 100);
    m_addImage->setDelegate(this);

    QWidget* time = holder(44);
    m_timeLabel = new QLabel(m_timeStr, time);
    m_timeLabel->setProperty("tag", 400);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setGeometry(20, 0, w - 40, 44);

    // The order is the section order: heightForRow, cellForRow, didSelectRow and
    // pictureStripHeightChanged all use these positions as fixed numbers.
    m_rows = {classes, kinds, groups, texts, pictures, time};
}

DataButton* NoticePublishScreen::kindButton(int tag) const
{
    // Tag 100 is index 0 and tag 102 is index 2. Any other tag, or a call before buildRows, gives
    // null.
    return m_kindButtons.value(tag - 100);
}

int NoticePublishScreen::numberOfSections(TableView*)
{
    return 6;
}

int NoticePublishScreen::numberOfRows(TableView*, int)
{
    return 1;
}

// Fixed heights except for the groups and the pictures, whose views report their own. A fixed
// height here has to agree with the holder height in buildRows, such as 132 for title and content.
int NoticePublishScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    switch (indexPath.section) {
    case 2:
        return qRound(m_groupH);
    case 3:
        return 132;
    case 4:
        // Exactly 10, also the starting value of m_addImageH, stands for an empty strip and folds
        // the row away. A reported height of 100 gives a row of 100.
        return m_addImageH == 10 ? 0 : qRound(m_addImageH);
    default:
        return 44;
    }
}

int NoticePublishScreen::heightForHeader(TableView*, int section)
{
    // Sections 1 and 3 get a plain gap of 10, for which viewForHeader returns no widget. The 30 of
    // the others matches the height the header widget is built with.
    return section == 1 || section == 3 ? 10 : 30;
}

int NoticePublishScreen::heightForFooter(TableView*, int section)
{
    return section == 5 ? 10 : 0;
}

// Makes a new header on each call, so nothing the teacher sets may live only in it. The push tick
// is kept in m_pushSelected and put back on the new button.
QWidget* NoticePublishScreen::viewForHeader(TableView*, int section)
{
    if (section == 1 || section == 3) {
        return nullptr;
    }
    const int w = AppWindow::kPhoneWidth;
    auto* header = new QWidget();
    header->resize(w, 30);
    header->setProperty("tag", section + 100000);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(243, 243, 243));
    header->setPalette(pal);
    auto label = [header](const QString& text, const QRect& frame, const QColor& colour) {
        auto* l = new QLabel(text, header);
        QFont font = l->font();
        font.setPixelSize(14);
        l->setFont(font);
        setTextColour(l, colour);
        l->setGeometry(frame);
        return l;
    };
    if (section == 0) {
        label(QStringLiteral("公告对象"), {20, 0, 100, 30}, Theme::kTextSecondary);
    } else if (section == 2) {
        label(QStringLiteral("自定义分组"), {20, 0, 100, 30}, Theme::kTextSecondary);
    } else if (section == 4) {
        label(QStringLiteral("最多输入400字"), {20, 0, w - 60, 30}, QColor(47, 186, 204));
        auto* camera = new Button(header);
        camera->setObjectName(QStringLiteral("camera"));
        camera->setGeometry(w - 75, 2, 60, 25);
        const QPixmap picture = imageNamed(QStringLiteral("camera"));
        if (picture.isNull()) {
            camera->setTitle(QStringLiteral("＋图片"));
        } else {
            camera->setImage(picture);
        }
        QPointer<NoticePublishScreen> self(this);
        // The header is the connection's context, so the connection ends with the header. The
        // screen is checked separately because the two can be destroyed at different times.
        connect(camera, &QAbstractButton::clicked, header, [self] {
            if (self && self->m_addImage) {
                self->m_addImage->openImagePickerOrCamera();
            }
        });
    } else if (section == 5) {
        auto* push = new DataButton(header);
        push->setObjectName(QStringLiteral("pushButton"));
        push->setGeometry(20, 5, 90, 20);
        push->setTitle(QStringLiteral("推送短信"));
        QFont font = push->font();
        font.setPixelSize(14);
        push->setFont(font);
        push->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false));
        push->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true),
                       Button::ControlState::Selected);
        push->setSelected(m_pushSelected);
        QPointer<NoticePublishScreen> self(this);
        connect(push, &QAbstractButton::clicked, header, [self, push] {
            if (self) {
                // The member is flipped first and the button follows it, which keeps the choice
                // when the header is built again.
                self->m_pushSelected = !self->m_pushSelected;
                push->setSelected(self->m_pushSelected);
            }
        });
        // Points to the button of the header built last; being a QPointer, it turns null if that
        // header is deleted.
        m_pushButton = push;
        QLabel* note = label(QStringLiteral("注：短信内容收不到图片信息"), {120, 0, w - 140, 30},
                             QColor(246, 137, 40));
        note->adjustSize();
        // adjustSize shrinks the label to its text at the top of the header, so it is centred
        // again by hand: a label 18 high moves to y = 6 in the 30-high header.
        note->move(120, (30 - note->height()) / 2);
    }
    return header;
}

TableViewCell* NoticePublishScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(cellIdentifier(indexPath.section));
    // The lookup gives null when the section has no widget or the widget has been destroyed, and
    // the cell then stays empty.
    if (QWidget* row = m_rows.value(indexPath.section)) {
        // After a reload the section may be served by a different cell, so the content widget
        // moves over to it. When it is already in this cell, the move is skipped.
        if (row->parentWidget() != cell->contentView()) {
            row->setParent(cell->contentView());
        }
        row->move(0, 0);
        // Needed after setParent, which hides a widget in Qt, and for the first showing, since the
        // holders start hidden.
        row->show();
    }
    return cell;
}

void NoticePublishScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section == 0) {
        auto* chooser = qobject_cast<ComposeClassChooserScreen*>(Storyboard::instantiate(
            ComposeClassChooserScreen::storyboardName(), ComposeClassChooserScreen::identifier()));
        if (!chooser) {
            return;
        }
        // Hands over the present choice so that the chooser can start from it. Its answer comes
        // back through publishHomeworkSelectClass.
        chooser->setClassIDs(m_classIDs);
        chooser->setDelegate(this);
        if (NavigationController* nav = navigationController()) {
            nav->pushViewController(chooser, true);
        }
    } else if (indexPath.section == 5) {
        showTimePanel();
    }
}

// Shows the date panel over the form, creating it on first use and reusing it afterwards. While it
// is up the right item is off, so the notice cannot be published from the bar with a time half
// picked.
void NoticePublishScreen::showTimePanel()
{
    const int w = width();
    const int h = height();
    if (!m_dateView) {
        m_dateView = new DatePanelView(QRect(0, 0, w, h), QSize(w - 10, 200), 2, this);
        m_dateView->setObjectName(QStringLiteral("dateView"));
        m_dateView->setUnDismiss(true);
        QPointer<NoticePublishScreen> self(this);
        m_dateView->dateWithBlock([self](int action, const QDateTime& date) {
            if (!self) {
                return;
            }
            // The panel is hidden and the right item restored whatever the action; only action 0
            // takes the date. navBarButtonItemAction repeats these steps when the back item closes
            // the panel.
            self->m_dateView->hide();
            self->setUseRightItem(true);
            self->setRightItemTitle(QStringLiteral("完成"));
            if (action == 0) {
                self->setTime(date);
            }
        });
    }
    // Sized again on each opening because the screen may have changed size since the panel was
    // made.
    m_dateView->setGeometry(0, 0, w, h);
    m_dateView->show();
    m_dateView->raise();
    m_dateView->display(true);
    setUseRightItem(false);
}

void NoticePublishScreen::setTime(const QDateTime& date)
{
    // Nothing sets this back to false, so once a time has been picked later presses keep it. The
    // example 14:35:48 is stored as 14:35:00.
    m_timeChosen = true;
    // A time is picked to the minute: the seconds the picker carries from when it opened are
    // not the teacher's, and the same time picked on a form opened anew is the same notice.
    showTime(QDateTime(date.date(), QTime(date.time().hour(), date.time().minute())));
}

void NoticePublishScreen::showTime(const QDateTime& date)
{
    // This string is what publishContext sends, and the label is only its picture. It is updated
    // even when the label is gone.
    m_timeStr = Tools::formatDateToNSStringFromNSDate(date);
    if (m_timeLabel) {
        m_timeLabel->setText(m_timeStr);
    }
}

// The one place where a recipient button changes state, used by taps and by the loading of a
// notice alike, so the tick and m_ggButtonsArray stay in step. It flips the state, so code that
// wants a button on must first check that it is off.
void NoticePublishScreen::toggle(DataButton* button)
{
    button->setSelected(!button->isSelected());
    const int tag = button->property("tag").toInt();
    if (button->isSelected()) {
        if (!m_ggButtonsArray.contains(tag)) {
            // Tags are appended in the order of selection, and that order is sent: teachers ticked
            // before parents gives "teacher,genearch".
            m_ggButtonsArray.append(tag);
        }
    } else {
        m_ggButtonsArray.removeAll(tag);
    }
}

void NoticePublishScreen::publishHomeworkSelectClass(ComposeClassChooserScreen*,
                                                     const QVariantList&, const QString& classNames,
                                                     const QString& classIDs,
                                                     const QList<IndexPath>&)
{
    if (m_classLabel) {
        m_classLabel->setText(classNames);
    }
    m_classIDs = classIDs;
}

void NoticePublishScreen::pictureStripHeightChanged(PictureStripView*, qreal height,
                                                    const QVariantList& imageArray,
                                                    const QVariantList&)
{
    if (m_addImage) {
        m_addImage->resize(AppWindow::kPhoneWidth, qRound(height));
        if (QWidget* row = m_rows.value(4)) {
            row->resize(AppWindow::kPhoneWidth, qRound(height));
        }
    }
    m_addImageH = height;
    // The list is rebuilt from the strip's full set on each change. Entries that hold no image, or
    // a null one, are left out, so they count neither for the upload nor for pic_mes.
    m_images.clear();
    for (const QVariant& entry : imageArray) {
        if (entry.canConvert<QImage>() && !entry.value<QImage>().isNull()) {
            m_images.append(entry.value<QImage>());
        }
    }
    if (m_tableView) {
        // heightForRow reads the new m_addImageH during this reload, so the height has to be
        // stored above first.
        m_tableView->reloadData();
    }
}

void NoticePublishScreen::loadGroups()
{
    QPointer<NoticePublishScreen> self(this);
    ComposeRequests::homework_networkWithGroup(this, [self](bool, const SubjectEntries& groups) {
        if (!self || !self->m_groupView) {
            return;
        }
        QVariantList list;
        for (const SubjectEntry& group : groups) {
            list.append(QVariantMap{{QStringLiteral("id"), group.subjectID},
                                    {QStringLiteral("name"), group.subjectName}});
        }
        // The data source goes in first, then the flag, then the selection: selectNoticeGroups
        // returns early without the flag and needs the group buttons to tick.
        self->m_groupView->setDataSource(list);
        self->m_groupsLoaded = true;
        self->selectNoticeGroups();
    });
}

void NoticePublishScreen::loadNotice()
{
    QPointer<NoticePublishScreen> self(this);
    NoticeRequests::notification_networkWithEdit(
        this, m_notiID, [self](bool done, const NotificationDetailsModel& model) {
            // On failure nothing is applied and the form stays as it was built.
            if (self && done) {
                self->applyNotice(model);
            }
        });
}

void NoticePublishScreen::applyNotice(const NotificationDetailsModel& model)
{
    // Kept because the groups may arrive later than the notice; selectNoticeGroups then reads
    // group_ids from here.
    m_notice = model;
    m_pushSelected = model.mes.toInt() == 1;
    m_titleField->setText(model.title);
    m_contentView->setText(model.context);
    setTextColour(m_contentView, Theme::kTextPrimary);
    // Stands in the label until the class names arrive, which takes a separate request in both
    // branches below.
    m_classLabel->setText(QStringLiteral("查询中..."));
    QPointer<NoticePublishScreen> self(this);
    // Only a text that names no class means every class; "5," is class 5.
    if (ClassIdText::namesNoClass(model.class_ids)) {
        AllClassesText::stringPermissionAllClassAndIdNameSuccess(
            [self](const QString& names, const QString& ids) {
                if (self) {
                    self->m_classIDs = ids;
                    self->m_classLabel->setText(names);
                }
            },
            [self](const Error&) {
                if (self) {
                    self->m_classLabel->setText(QStringLiteral("获取班级失败"));
                    // Without the list of all classes there are no ids to send, so an earlier
                    // choice must not stay behind the failure text.
                    self->m_classIDs.clear();
                }
            });
    } else {
        // The ids are known at once here and only the names are awaited, whereas the branch above
        // gets both together.
        m_classIDs = model.class_ids;
        ComposeClassChooserScreen::returnClassNamesWithClassIDs(
            this, model.class_ids, [self](const QString& names) {
                if (self) {
                    self->m_classLabel->setText(names);
                }
            });
    }
    // The kinds arrive as display words, matched against the button titles: "家长、老师" ticks tags 100
    // and 102. Changing a title in buildRows would break this match.
    for (const QString& kind : model.obj_type_str.split(QStringLiteral("、"), Qt::SkipEmptyParts)) {
        for (const auto& button : std::as_const(m_kindButtons)) {
            if (button && button->titleForState(Button::ControlState::Normal) == kind &&
                !button->isSelected()) {
                toggle(button);
            }
        }
    }
    if (!model.mes_pic.isEmpty() && m_addImage) {
        m_addImage->setImageNames(model.mes_pic);
    }
    selectNoticeGroups();
    // Builds the headers again, which is how the push button comes to show the new m_pushSelected.
    m_tableView->reloadData();
}

// Ticks the groups of the loaded notice. It is called after the groups arrive and after the notice
// arrives; the first call returns early and the second does the work. It only switches buttons on,
// so a group the teacher ticked meanwhile stays.
void NoticePublishScreen::selectNoticeGroups()
{
    if (!m_notice || !m_groupsLoaded || !m_groupView) {
        return;
    }
    const QStringList noticeGroups = ClassIdText::ids(m_notice->group_ids);
    for (DataButton* button : m_groupView->buttons()) {
        const QStringList ids = ClassIdText::ids(button->buttonID());
        // One button can carry several ids, and all of them must be in the notice: with 31, 32 and
        // 40 in the notice, "31,32" is ticked and "31,33" is not. The empty test is needed because
        // all_of is true for an empty list.
        const bool all = !ids.isEmpty() &&
                         std::all_of(ids.begin(), ids.end(), [&noticeGroups](const QString& id) {
                             return noticeGroups.contains(id);
                         });
        if (all && !button->isSelected()) {
            toggle(button);
        }
    }
}

bool NoticePublishScreen::textViewShouldBeginEditing(QTextEdit* textView)
{
    // Clears the grey hint before typing starts, so it does not become part of the text. Written
    // text is left alone unless it equals the hint exactly.
    if (textView == m_contentView &&
        m_contentView->text() == QString::fromUtf8(kContentPlaceholder)) {
        m_contentView->setText(QString());
        setTextColour(m_contentView, Theme::kTextPrimary);
    }
    return FormScreen::textViewShouldBeginEditing(textView);
}

void NoticePublishScreen::textViewDidEndEditing(QTextEdit* textView)
{
    FormScreen::textViewDidEndEditing(textView);
    // Puts the hint back only when the editor is left empty, undoing what
    // textViewShouldBeginEditing did.
    if (textView == m_contentView && m_contentView->text().isEmpty()) {
        m_contentView->setText(QString::fromUtf8(kContentPlaceholder));
        setTextColour(m_contentView, kLightGray);
    }
}

void NoticePublishScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == backBtnItem()) {
        // With the date panel open, back closes only the panel; the picked time is left as it was
        // and the form stays.
        if (m_dateView && m_dateView->isVisible()) {
            m_dateView->hide();
            setUseRightItem(true);
            setRightItemTitle(QStringLiteral("完成"));
            return;
        }
        // A press that waits for an earlier write is dropped only when the teacher really
        // leaves: "取消" keeps it waiting, and its outcome is told here.
        // A late answer that came tells what is known; only one still missing leaves it open.
        PublishLeaveQuestion::askAboutForm(
            this, m_flow,
            [this] { return m_flow->isUnsettled() || m_flow->isLastOutcomeUnknown(); },
            [this] {
                // The waiting write is given up before the screen goes, so it is not left pending
                // for a form that has been closed.
                m_flow->abandon();
                dismiss();
            });
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
    if (sender && sender == rightBtnItem()) {
        publish();
    }
}

// Joins the words of the ticked kinds with commas and drops the last comma. Tags from 200 up
// belong to groups and are skipped. No kind ticked gives an empty string, which the first check
// relies on.
QString NoticePublishScreen::recipientKinds() const
{
    QString kinds;
    for (int tag : std::as_const(m_ggButtonsArray)) {
        if (tag < 200 && !kindName(tag).isEmpty()) {
            kinds += kindName(tag) + QLatin1Char(',');
        }
    }
    while (kinds.endsWith(QLatin1Char(','))) {
        kinds.chop(1);
    }
    return kinds;
}

QString NoticePublishScreen::recipientGroups() const
{
    QString groups;
    for (int tag : std::as_const(m_ggButtonsArray)) {
        // A group's tag is 200 plus its place among the buttons, so 203 is the fourth. The bounds
        // test skips a tag with no button behind it. Unlike the kinds, the result keeps its last
        // comma.
        if (tag >= 200 && m_groupView && tag - 200 < m_groupView->buttons().size()) {
            groups += m_groupView->buttons().at(tag - 200)->buttonID() + QLatin1Char(',');
        }
    }
    return groups;
}

void NoticePublishScreen::setUpWriteFlow()
{
    m_flow = new WriteFlow(this);
    const WriteFlow::SensitiveQuestion titleQuestion{
        QStringLiteral("警告"), QStringLiteral("您输入的标题中存在敏感字，是否处理？"),
        QStringLiteral("处理")};
    const WriteFlow::SensitiveQuestion contentQuestion{
        QStringLiteral("警告"), QStringLiteral("您输入的内容中存在敏感字，是否处理？"),
        QStringLiteral("处理")};
    // Each check returns the message to show, or an empty string when it has no objection. They
    // are listed in form order: recipients, title, content.
    m_flow->checkNotice(WriteFlow::Notice::DismissItself)
        .check([this] {
            // A time the teacher did not pick is the press's: the notice goes out now.
            if (!m_timeChosen) {
                // Done inside a check so that the time is renewed at each press, before the
                // request is put together from m_timeStr.
                showTime(Clock::now());
            }
            return recipientKinds().isEmpty() && recipientGroups().isEmpty()
                       ? QStringLiteral("请至少选择一个发布对象!")
                       : QString();
        })
        .check([this] {
            return WriteFlow::isNoText(m_titleField->text()) ? QStringLiteral("请输入通知标题!")
                                                             : QString();
        })
        .check([this] {
            const QString content = m_contentView->text();
            // The hint counts as no content, since it sits in the editor as ordinary text.
            return WriteFlow::isNoText(content) || content == QString::fromUtf8(kContentPlaceholder)
                       ? QStringLiteral("请输入通知内容!")
                       : QString();
        })
        .sensitiveText([this] { return m_titleField->text(); },
                       [this](const QString& text) { m_titleField->setText(text); }, titleQuestion)
        .sensitiveText([this] { return m_contentView->text(); },
                       [this](const QString& text) { m_contentView->setText(text); },
                       contentQuestion)
        // Recipients, time and pictures changed after a lost answer keep the form open when that
        // answer lands late, as written text does.
        .formState([this] {
            // Joins the choices into one string for comparison. The time is blank unless picked;
            // otherwise the renewal at each press would look like a change made by the teacher.
            return QStringList{m_classIDs, recipientKinds(), recipientGroups(),
                               // Not picked, it is the press's moment, not the form's.
                               m_timeChosen ? m_timeStr : QString(),
                               m_pushSelected ? QStringLiteral("1") : QString(),
                               m_addImage ? m_addImage->pictureChoice() : QString()}
                .join(QLatin1Char('\n'));
        })
        // The notice is what the service is asked to hold, in the terms the compose screen
        // gives the same notice: one notice, whichever of them asks.
        .recordFrom([this] {
            // The record is built without picture addresses. The widgets are tested because the
            // flow exists from the constructor on, before the fields do.
            return m_titleField && m_contentView
                       ? NoticeRequests::recordOf(publishContext({}), m_timeChosen)
                       : QString();
        })
        .pictures([this] { return m_images; })
        .write([this](const UploadedPictures& pictures, WriteBlock done) {
            // Decided at sending time rather than at setup, so a form that took over the id of an
            // earlier press sends a change instead of a second notice.
            const bool edit = !m_notiID.isEmpty();
            if (!m_timeChosen) {
                RequestCapture::madeAnew(QStringLiteral("plan_time"));
            }
            NoticeRequests::publishContextWith(this, edit, edit, publishContext(pictures),
                                               std::move(done));
        })
        .onSending([this] {
            setUseBackItem(true);
            // The form as it goes; the pictures' addresses are known once they are up.
            LPLOG(lcCompose) << "发布通知 " << platform::logForm(publishContext({}));
        })
        .onDone([this](const WriteResult&) {
            // Skips a delegate whose object has been destroyed, while one that is no QObject is
            // called directly. It is told before dismiss, while the screen is still up.
            if (m_delegate && (!m_delegateIsObject || m_delegateObject)) {
                m_delegate->notificationPublishDidFinish(this);
            }
            dismiss();
        })
        // A change goes after any earlier write to the same notice the service may still take.
        .writesTo([this] {
            // A new notice has no id yet and so names no subject to wait for.
            return m_notiID.isEmpty() ? QString()
                                      : WriteSubject::of(QStringLiteral("notice"), m_notiID);
        });
    WriteFlowBinding::bind(m_flow, this, {}, {}, WriteFlowBinding::Back::Asks);
}

// Collects the form into the request map. It is also called with empty pictures, for the log and
// for the record, so it must stay free of side effects.
QVariantMap NoticePublishScreen::publishContext(const UploadedPictures& pictures) const
{
    QVariantMap context = NoticeRequests::publishContext(
        !m_notiID.isEmpty(), m_notiID, m_contentView->text(), m_classIDs, recipientGroups(),
        m_pushSelected, m_timeStr, pictures.urlText(), false, m_titleField->text());
    context.insert(QStringLiteral("string_sender"), recipientKinds());
    // Counts the images chosen on the form, not the uploaded addresses, so the number is the same
    // before and after the upload.
    context.insert(QStringLiteral("pic_mes"), int(m_images.size()));
    return context;
}

void NoticePublishScreen::publish()
{
    // Only starts the flow; the checks, the upload and the sending follow from the callbacks set
    // in setUpWriteFlow.
    m_flow->submit();
}
