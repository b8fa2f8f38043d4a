/*
 * Collects an activity in a six-section table and hands it to the write flow as an ActivityDraft.
 * The rows, the class chooser, the date panel and the picture strip each put their answer into the
 * form's members, and reload() redraws the rows from those members, so the members and not the
 * cells are the state that counts. The right bar item calls publish(); the flow set up in
 * buildFlow() then checks the members, uploads the pictures and passes draft() to sendWrite(),
 * which a subclass supplies. Until viewDidLoad() has run there is no table, strip or flow.
 */
#include "growth/activity/ActivityFormScreen.h"

#include "common/SensitiveWordFilter.h"
#include "common/Tools.h"
#include "growth/activity/ActivityArtwork.h"
#include "growth/activity/ActivityFormClassChooserScreen.h"
#include "growth/activity/ActivityText.h"
#include "growth/activity/ActivityTextCell.h"
#include "messages/ComposeRequests.h"
#include "messages/CustomGroupTableViewCell.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "session/ClassLabel.h"
#include "session/SelectionMarks.h"
#include "ui/DatePanelView.h"
#include "ui/DateTimeRowCell.h"
#include "ui/ListScreenKit.h"
#include "ui/PlaceholderTextView.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"

#include <QLabel>

namespace
{

// The values are the table's section indexes, top to bottom, and SectionCount must stay last
// because numberOfSections() returns it. cellForRow() draws Time in its default branch, so a new
// section without its own case there would show up as a second date row.
enum Section { Classes = 0, Visibility, Groups, Texts, Pictures, Time, SectionCount };

const QString kClassCell = QStringLiteral("classCell");
const QString kImageCell = QStringLiteral("image_cell");

QWidget* headerBase()
{
    auto* view = new QWidget;
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240);"));
    return view;
}

QLabel* headerText(QWidget* parent, const QString& text, const QColor& colour, int pixelSize = 15)
{
    QLabel* label = ActivityArtwork::label(parent, QString(), pixelSize, colour);
    label->setText(text);
    return label;
}

} // namespace

ActivityFormScreen::ActivityFormScreen(QWidget* parent) : BaseScreen(parent)
{
    setTitle(QStringLiteral("发布活动"));
}

ActivityFormScreen::~ActivityFormScreen() = default;

void ActivityFormScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setRightItemTitle(QStringLiteral("完成"));
    addSegue(chooserSegue(), {QStringLiteral("ActivityCenterSB"),
                              QStringLiteral("ActivityChooseGradeViewController")});
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSectionFooterHeight(0);
    m_tableView->registerCell(kClassCell, [] {
        auto* cell = new TableViewCell(kClassCell);
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        return cell;
    });
    m_tableView->registerCell(kImageCell, [] { return new TableViewCell(kImageCell); });
    // The strip exists from the start: an edit fills it before its row is ever shown.
    m_addimage = new PictureStripView(this);
    m_addimage->setObjectName(QStringLiteral("addimage"));
    // The delegate has to be in place before setImageData() below, since
    // pictureStripHeightChanged() is what fills m_signH, the height of the picture row. That
    // handler also uses m_tableView without a test, which is why the table is created before the
    // strip.
    m_addimage->setDelegate(this);
    m_addimage->setGeometry(10, 0, width() - 20, 100);
    m_addimage->hide();
    // An empty strip reports the height of its add button: the row shows it from the start.
    m_addimage->setImageData({});
    buildFlow();
}

// Sets up the flow once; its lambdas read the members when they run, so they see what the form
// holds at that moment and not what it held here. A check answers with the text to show, or with
// an empty string to let the flow go on. The checks are listed in the order of the rows, so the
// user hears about the topmost gap first.
void ActivityFormScreen::buildFlow()
{
    m_flow = new WriteFlow(this);
    // A refused publish or change waits for the user: the form is still there to mend.
    m_flow->refusalNotice(WriteFlow::Notice::Alert);
    SensitiveWordQuestion question;
    question.title = QStringLiteral("提示");
    question.process = QStringLiteral("确定");
    m_flow
        ->check([this] {
            // The ids are tested, not the names: with no class chosen the name string holds the
            // prompt shown in the row and is never empty.
            return m_chooseClassIds.isEmpty() ? QStringLiteral("请选择班级") : QString();
        })
        .check([this] {
            // Either answer is enough. A nonzero m_saveType passes with no group chosen, and "7,"
            // in the groups passes with m_saveType still 0.
            return m_saveType == 0 && m_saveChooseCustomGroups.isEmpty()
                       ? QStringLiteral("请选择需要接受该活动的身份或分组")
                       : QString();
        })
        .check([this] {
            return WriteFlow::isNoText(m_titleStr) ? QStringLiteral("请输入活动标题") : QString();
        })
        .check([this] {
            return WriteFlow::isNoText(m_contextStr) ? QStringLiteral("请输入活动内容") : QString();
        })
        .check([this] {
            return m_contextStr.size() > ActivityText::kContentLimit
                       ? QStringLiteral("活动内容不能超过400字")
                       : QString();
        })
        .check([this] {
            // Until a time is set the string is the row's prompt of 7 characters, which this
            // length test stops; a date such as "2030-01-05" already has 10 and passes.
            return m_saveDateString.size() <= 9 ? QStringLiteral("请选择活动发布时间") : QString();
        })
        .check([this] {
            // m_saveChoodate is filled only by timePicked(). A time put in through setDateString()
            // leaves it empty, so a loaded activity's time is not compared with the clock until
            // the user picks a new one.
            if (!checksPlannedTime() || !m_saveChoodate) {
                return QString();
            }
            return *m_saveChoodate < QDateTime::currentDateTime()
                       ? QStringLiteral("选择的时间不能比当前时间晚")
                       : QString();
        })
        // The title is asked about first; only a clean title lets the content be asked about.
        .sensitiveText(
            [this] {
                SensitiveWordFilter& filter = SensitiveWordFilter::shareInstance();
                filter.sensitiveWordIsInString(m_titleStr);
                m_sensitiveTitle = filter.isExsit();
                return m_sensitiveTitle ? m_titleStr : m_contextStr;
            },
            [this](const QString& processed) {
                // m_sensitiveTitle was set when the text was handed out above, and it is the only
                // record of which field the processed text belongs to. The reload then brings the
                // changed text into the row.
                if (m_sensitiveTitle) {
                    m_titleStr = processed;
                } else {
                    m_contextStr = processed;
                }
                reload();
            },
            question)
        .pictures([this] { return picturesToUpload(); })
        .write([this](const UploadedPictures& uploaded, WriteBlock done) {
            sendWrite(draft(pictureText(uploaded)), std::move(done));
        })
        .onDone([this](const WriteResult&) { afterDone(); });
    WriteFlowBinding::bind(m_flow, this, {rightBtnItem()});
}

// Picks out the entries that hold a real image and leaves out those that are still addresses.
// pictureText() walks the same list with the same type test, so a change to one must be made in
// the other or addresses would land on the wrong pictures.
QList<QImage> ActivityFormScreen::picturesToUpload() const
{
    QList<QImage> images;
    for (const QVariant& entry : m_saveChooseImages) {
        if (entry.canConvert<QImage>() && entry.typeId() == QMetaType::QImage) {
            images.append(entry.value<QImage>());
        }
    }
    return images;
}

QString ActivityFormScreen::pictureText(const UploadedPictures& uploaded) const
{
    // Pictures still given by their address (an edited activity's, not loaded yet) keep it,
    // in their place among the uploaded ones.
    QString text;
    qsizetype next = 0;
    for (const QVariant& entry : m_saveChooseImages) {
        QString url;
        if (entry.typeId() == QMetaType::QImage) {
            // The uploaded addresses are used up in order, one per image entry. With the entries
            // "a", an image and "b", and "x" uploaded, the text becomes "a,x,b,". Should the
            // uploads run short, value() gives an empty string and the entry is dropped below.
            url = uploaded.urls.value(next++);
        } else {
            url = entry.toString();
        }
        if (!url.isEmpty()) {
            text += url + QLatin1Char(',');
        }
    }
    return text;
}

ActivityDraft ActivityFormScreen::draft(const QString& pictureUrls) const
{
    ActivityDraft d;
    d.title = m_titleStr;
    d.context = m_contextStr;
    d.classIds = m_chooseClassIds;
    // The subclass is asked first, so the comparison with the teacher's full class list is made
    // only for a screen that sends that case in its own way. The ids themselves go into the draft
    // either way.
    d.allClassesChosen =
        sendsAllAsEmpty() && ActivityRequests::namesAllTeacherClasses(m_chooseClassIds);
    d.sms = m_saveNeedPushMessage;
    d.pictureUrls = pictureUrls;
    d.getterType = m_saveType;
    d.planTime = m_saveDateString;
    d.groupIds = m_saveChooseCustomGroups;
    return d;
}

bool ActivityFormScreen::publish()
{
    // The text row is told to put the keyboard away before the flow reads the texts. The cast
    // gives null when the row has no cell at the moment, and the step is then skipped.
    if (auto* cell =
            dynamic_cast<ActivityTextCell*>(m_tableView->cellForRow(IndexPath{Texts, 0}))) {
        cell->hiddKeyborad();
    }
    // readyToWrite() comes first, so a screen that is not ready never reaches submit(), and the
    // caller gets false.
    return readyToWrite() && m_flow->submit();
}

void ActivityFormScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        publish();
        return;
    }
    // Leaving by the back item first restores the shared selection marks, then falls through to
    // the base class for the navigation itself. The right item returned earlier and does not reach
    // the base class.
    if (sender && sender == backBtnItem()) {
        SelectionMarks::recoverInitialState();
    }
    BaseScreen::navBarButtonItemAction(sender);
}

// Rebuilds the names and the ids from scratch, so a second visit to the chooser replaces the
// first. An empty list puts the prompt back and clears the ids, which makes the class check fail
// again.
void ActivityFormScreen::classesChosen(const TeacherSharedSelections::ClassList& classes)
{
    if (classes.isEmpty()) {
        m_chooseClassStr = QStringLiteral("请选择班级");
        m_chooseClassIds.clear();
    } else {
        QString names;
        QString ids;
        for (const auto& c : classes) {
            names += ClassLabel::of(c->grade_name(), c->class_name()) + QLatin1Char(',');
            ids += c->class_id() + QLatin1Char(',');
        }
        // Only the names may lose their last comma; the ids keep theirs. Classes 12 and 15 give
        // the ids "12,15," and, by default, two names with a single comma between them.
        if (!keepsLastCommaOfClassNames()) {
            names.chop(1);
        }
        m_chooseClassStr = names;
        m_chooseClassIds = ids;
    }
    reload();
}

// Keeps two forms of the pick: m_saveChoodate, with the grace added, is for the check against the
// clock, while m_saveDateString, without it, is shown and sent. With a grace of 60 a pick of
// 10:30:05 passes that check until 10:31:05, yet the text still says 10:30.
void ActivityFormScreen::timePicked(const QDateTime& date)
{
    m_saveChoodate = date.addSecs(pickedTimeGrace());
    // A time is picked to the minute: the seconds the picker carries from when it opened are
    // not the user's, and the same time picked on a form opened anew is the same activity.
    m_saveDateString = Tools::formatLongDateWithoutSToNSString(date);
    reload();
}

DatePanelView* ActivityFormScreen::selfSetUpDatePickView()
{
    auto* picker = new DatePanelView(QRect(0, 0, width(), height()), QSize(width(), 300), 2, this);
    picker->setObjectName(QStringLiteral("datePicker"));
    // The panel opens ten minutes ahead, so confirming it unchanged gives a time that has not
    // passed yet.
    picker->setDate(QDateTime::currentDateTime().addSecs(600));
    QPointer<DatePanelView> guard(picker);
    picker->dateWithBlock([this, guard](int action, const QDateTime& date) {
        // Action 0 is the only one that takes the date over; after any action the panel goes away.
        // deleteLater() lets the panel finish the call it is making before it is destroyed, so the
        // pointer returned by this method must not be kept beyond the choice.
        if (action == 0) {
            timePicked(date);
        }
        if (guard) {
            guard->deleteLater();
        }
    });
    picker->show();
    picker->raise();
    picker->display(true);
    return picker;
}

void ActivityFormScreen::isPushMessageButtonClick()
{
    m_saveNeedPushMessage = !m_saveNeedPushMessage;
    reload();
}

void ActivityFormScreen::setChooseClass(const QString& names, const QString& ids)
{
    m_chooseClassStr = names.isEmpty() ? QStringLiteral("请选择班级") : names;
    m_chooseClassIds = ids;
}

// Changes the shared model in place, so whoever got it from identityModel() sees the new flags as
// well. saveType is stored as given and not worked out from the flags: the caller must pass a
// value that agrees with them. The row changes at the next reload().
void ActivityFormScreen::setVisibility(bool students, bool parents, bool teachers, int saveType)
{
    m_identityModel->studentChoose = students;
    m_identityModel->gennerChoose = parents;
    m_identityModel->teacherChoose = teachers;
    m_saveType = saveType;
}

// The ids are stored even if no group matches, but the marks go only onto groups already in
// m_customGroupModels, so call this after loadCustomGroups() has delivered. "3, 7," marks groups 3
// and 7. Marks are only added: a group chosen before and absent from the text stays chosen.
void ActivityFormScreen::setGroupsFromIds(const QString& groupIds)
{
    m_saveChooseCustomGroups = groupIds;
    const QStringList parts = groupIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto& group : m_customGroupModels) {
        for (const QString& part : parts) {
            if (part.trimmed().toInt() == group->id()) {
                group->setChoose(true);
            }
        }
    }
}

void ActivityFormScreen::setTexts(const QString& title, const QString& content)
{
    m_titleStr = title;
    m_contextStr = content;
}

void ActivityFormScreen::setPictureAddresses(const QString& addresses)
{
    // Before viewDidLoad() there is no strip and the addresses are dropped, so an edit has to fill
    // its pictures after that.
    if (m_addimage) {
        m_addimage->setImageNames(addresses);
    }
}

// Runs the follow-up step after a failed request too; the groups held so far are then kept.
// Nothing happens if the form has gone by the time the answer arrives, so the step may count on
// the form when it starts.
void ActivityFormScreen::loadCustomGroups(std::function<void()> then)
{
    QPointer<ActivityFormScreen> self(this);
    ComposeRequests::requestTeacherCustomGroups(
        this, [self, then](const Result<QList<std::shared_ptr<CustomGroupModel>>>& result) {
            if (!self) {
                return;
            }
            if (result.value) {
                self->m_customGroupModels = *result.value;
                // The row's height is asked before its cell is built: measure the buttons now.
                CustomGroupTableViewCell measure;
                measure.setCustomGroupModels(self->m_customGroupModels);
                self->m_xxx = measure.maxHeight();
            }
            self->reload();
            if (then) {
                then();
            }
        });
}

void ActivityFormScreen::reload()
{
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void ActivityFormScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    // The segue's target is tested by type, so other screens pass through untouched. The subclass
    // prepares the chooser before the callback is attached, and the callback checks that the form
    // still exists when the answer comes.
    if (auto* chooser = dynamic_cast<ActivityFormClassChooserScreen*>(segue.destination)) {
        prepareChooser(chooser);
        QPointer<ActivityFormScreen> self(this);
        chooser->returnChooseClasses([self](const TeacherSharedSelections::ClassList& classes) {
            if (self) {
                self->classesChosen(classes);
            }
        });
    }
}

void ActivityFormScreen::prepareChooser(ActivityFormClassChooserScreen* chooser)
{
    chooser->setJugdeGoHere(0);
}

int ActivityFormScreen::numberOfSections(TableView*)
{
    return SectionCount;
}

int ActivityFormScreen::numberOfRows(TableView*, int)
{
    return 1;
}

int ActivityFormScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    switch (indexPath.section) {
    case Groups:
        // Uses the height measured in loadCustomGroups() or by the last build of the row, plus 10
        // points. Before either has happened it is 0 and the row is 10 high.
        return int(m_xxx) + 10;
    case Texts:
        return 185;
    case Pictures:
        // The strip's own last report. It changes as pictures come and go, and the reload in
        // pictureStripHeightChanged() makes the table ask for it again.
        return m_signH;
    default:
        return 44;
    }
}

int ActivityFormScreen::heightForHeader(TableView*, int section)
{
    // The two sections at 12 have an empty header that is only a gap; the 36 of the others has to
    // hold the labels and buttons laid out in viewForHeader().
    return section == Visibility || section == Texts ? 12 : 36;
}

QWidget* ActivityFormScreen::viewForHeader(TableView* tableView, int section)
{
    QWidget* view = headerBase();
    const int w = tableView->viewport()->width();
    const QColor grey = ActivityArtwork::textGrey();
    if (section == Classes || section == Groups) {
        QLabel* label = headerText(
            view, section == Classes ? QStringLiteral("公告对象") : QStringLiteral("自定义分组"),
            grey);
        label->setGeometry(15, 0, w, 36);
    } else if (section == Pictures) {
        QLabel* label = headerText(view, QStringLiteral("最多输入400字"), QColor(25, 173, 195));
        label->setGeometry(15, 3, w - 100, 30);
        auto* camera = new Button(view);
        camera->setObjectName(QStringLiteral("cameraButton"));
        camera->setTitle(QStringLiteral("+图片"));
        camera->setGeometry(w - 60, 3, 50, 30);
        connect(camera, &QAbstractButton::clicked, this, [this] {
            if (m_addimage) {
                m_addimage->openImagePickerOrCamera();
            }
        });
    } else if (section == Time) {
        auto* check = new Button(view);
        check->setObjectName(QStringLiteral("checkButton"));
        check->setTitle(QStringLiteral("☐ 推送短信"));
        check->setTitle(QStringLiteral("☑ 推送短信"), Button::ControlState::Selected);
        check->setTitleColor(grey);
        check->setGeometry(15, 0, 100, 36);
        // The header is built anew for the table, so the box takes its state from the member. A
        // click flips the member and reloads instead of changing the button itself.
        check->setSelected(m_saveNeedPushMessage);
        connect(check, &QAbstractButton::clicked, this, [this] { isPushMessageButtonClick(); });
        QLabel* note = headerText(view, QStringLiteral("注: 短信内容收不到图片信息"), Qt::red, 14);
        note->setGeometry(135, 0, 200, 36);
    }
    return view;
}

TableViewCell* ActivityFormScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    switch (indexPath.section) {
    case Classes: {
        TableViewCell* cell = tableView->dequeueReusableCell(kClassCell);
        cell->textLabel()->setTextFormat(Qt::PlainText);
        cell->textLabel()->setText(m_chooseClassStr);
        cell->setObjectName(QStringLiteral("classRow"));
        return cell;
    }
    case Visibility: {
        auto* cell = AudienceCell::identityChooseCellWithTableView(tableView);
        cell->setStatus(m_identityModel);
        // Choosing an identity stores its value without a reload, since the cell already shows the
        // choice.
        cell->returnIdentityString(
            [this](const QString& digits) { m_saveType = AudienceCell::valueOf(digits); });
        return cell;
    }
    case Groups: {
        auto* cell = CustomGroupTableViewCell::customGroupCellWithTableView(tableView);
        cell->setCustomGroupModels(m_customGroupModels);
        // Building the row measures it again, which keeps heightForRow() in step with the groups
        // now shown.
        m_xxx = cell->maxHeight();
        cell->returnSelectGroups([this](const QList<int>& indexes) {
            QString ids;
            for (int i : indexes) {
                // The cell answers with positions in the list, while the draft needs group ids.
                // value() gives null for a position outside the list, and that one is skipped:
                // positions 0 and 2 of groups 4, 5 and 9 become "4,9,".
                if (const auto group = m_customGroupModels.value(i)) {
                    ids += QStringLiteral("%1,").arg(group->id());
                }
            }
            m_saveChooseCustomGroups = ids;
        });
        return cell;
    }
    case Texts: {
        auto* cell = ActivityTextCell::pleaseTitleCellWithTableView(tableView);
        // Typing goes straight into the members, kind 0 to the title and any other kind to the
        // content. There is no reload here, as that would rebuild the row under the user's cursor.
        cell->returnTitleStrAndContextStr([this](int kind, const QString& text) {
            (kind == 0 ? m_titleStr : m_contextStr) = text;
        });
        cell->setTexts(m_titleStr, m_contextStr);
        return cell;
    }
    case Pictures: {
        TableViewCell* cell = tableView->dequeueReusableCell(kImageCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        if (m_addimage) {
            // One strip is moved into whichever cell shows the row, so its pictures outlast a
            // reload. Qt hides a widget when its parent changes, hence the show() below; and as
            // the cell now owns the strip, m_addimage is a QPointer that turns null if the cell is
            // destroyed.
            m_addimage->setParent(cell->contentView());
            m_addimage->setGeometry(10, 0, tableView->viewport()->width() - 20,
                                    std::max(m_signH, 100));
            m_addimage->show();
        }
        return cell;
    }
    default: {
        auto* cell = DateTimeRowCell::chooseDateTimeCellWithTableView(tableView);
        cell->setShowLabelText(m_saveDateString);
        return cell;
    }
    }
}

void ActivityFormScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (indexPath.section == Classes) {
        performSegue(chooserSegue());
    } else if (indexPath.section == Time) {
        selfSetUpDatePickView();
    }
}

void ActivityFormScreen::pictureStripHeightChanged(PictureStripView* view, qreal height,
                                                   const QVariantList& imageArray,
                                                   const QVariantList&)
{
    // The strip's list replaces the form's as a whole, so removed pictures drop out of the next
    // upload. The height is stored before the reload, because heightForRow() reads it during that
    // reload.
    m_saveChooseImages = imageArray;
    m_signH = int(height);
    if (view) {
        view->setGeometry(view->x(), view->y(), m_tableView->viewport()->width() - 20, int(height));
    }
    reload();
}
