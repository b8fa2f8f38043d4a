/*
 * Builds the publish form at fixed coordinates and gathers its state into one request. The
 * constructor only registers steps on the WriteFlow; the widgets those steps read are made in
 * viewDidLoad, so the flow must not be submitted before the view has loaded. Pressing the right
 * item submits the flow, whose write step calls publishContext. A teacher's targets live outside
 * the screen, in GrowthChoiceHolder, and are cleared both when the screen is made and when it is
 * destroyed. Changes in the picture strip's height come back through the delegate and restack the
 * blocks below it.
 */
#include "growth/record/NewGrowthRecordScreen.h"

#include "common/Tools.h"
#include "growth/record/GrowthChoiceHolder.h"
#include "growth/record/GrowthClassChooserScreen.h"
#include "growth/record/GrowthLabel.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthRecordOperation.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthTimelineScreen.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/DataButton.h"
#include "ui/PlaceholderTextView.h"
#include "ui/ViewDecorations.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
const QColor kAccent(47, 186, 204);
const QColor kDarkGray(80, 80, 80);

// One visibility choice: tag names the button and finds it again, value is what goes out as
// view_range.
struct Range {
    int tag;
    const char* title;
    int value;
};
// The order is the order on screen, and the first row is the one selected at the start.
// viewDidLoad loops over exactly three rows and gives each a third of the width, so a further row
// needs changes there too.
const Range kRanges[] = {{101, " 班级可见", 1}, {102, " 全校可见", 3}, {103, " 仅自己可见", 0}};

void paintWhite(QWidget* widget)
{
    // A plain QWidget does not paint its palette background unless auto fill is on.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // A button fills its background with its own role's colour, the style's grey.
    palette.setColor(widget->backgroundRole(), Qt::white);
    widget->setPalette(palette);
}
} // namespace

NewGrowthRecordScreen::NewGrowthRecordScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("IssuedProcessVC"));
    // Every publish screen starts with no target and nothing cached from an earlier choice.
    GrowthChoiceHolder::deleDatasource();
    m_flow = new WriteFlow(this);
    // The form's messages close by themselves.
    m_flow->checkNotice(WriteFlow::Notice::DismissItself);
    // The steps read the form when the flow runs them, not when they are registered here, so they
    // see the text as it stands at that moment. A check answers with the message to show, or a
    // null string when it has no objection.
    m_flow->check([this] {
        return WriteFlow::isNoText(m_textView->toPlainText())
                   ? QStringLiteral("请输入成长轨迹内容!")
                   : QString();
    });
    // Only a teacher must choose targets; for a parent publishContext takes the child from the
    // user's own account.
    m_flow->check([this] {
        return isTeacher() && !GrowthChoiceHolder::shareInstance().single_allSelectedStudent
                   ? QStringLiteral("请至少选择一个发布对象!")
                   : QString();
    });
    // The processed text goes back into the editor, and publishContext reads the editor later, so
    // what is sent is what the user sees. It is cut again because a replacement may be longer than
    // the words it replaces and pass the limit.
    m_flow->sensitiveText([this] { return m_textView->toPlainText(); },
                          [this](const QString& processed) {
                              m_textView->setPlainText(cutToLength(processed, kMaxLength));
                          },
                          GrowthRecordOperation::sensitiveQuestion());
    m_flow->pictures([this] { return m_images; });
    // The keyboard goes as the record goes.
    m_flow->onSending([this] { endEditing(true); });
    m_flow->write([this](const UploadedPictures& pictures, WriteBlock done) {
        GrowthRecordRequests::publish(publishContext(pictures.pictureList()), std::move(done));
    });
    // A record sent twice is two: after a lost answer the user's own records are asked first
    // for one with this text made since.
    m_flow->createsRecord(
        [this](std::function<void(WriteFlow::Found)> answer) {
            GrowthRecordRequests::findOwnRecord(this, m_textView->toPlainText(),
                                                m_flow->lookUpSince(), std::move(answer));
        },
        QStringLiteral("发布成功"));
    // The service has no change of a record: written on after a lost answer that then lands, a
    // press that waited asks whether to publish the new text as another record.
    m_flow->whenMadeUnderChange(WriteFlow::MadeUnderChange::Ask);
    m_flow->onDone([this](const WriteResult&) {
        // The controller is fetched before dismiss(), since it is looked up through this screen.
        // What is on top afterwards is reloaded only if it is a timeline, so opening the form from
        // elsewhere does no harm.
        NavigationController* nav = navigationController();
        dismiss();
        if (nav) {
            if (auto* timeline = qobject_cast<GrowthTimelineScreen*>(nav->topViewController())) {
                timeline->reloadDataSource();
            }
        }
    });
}

NewGrowthRecordScreen::~NewGrowthRecordScreen()
{
    GrowthChoiceHolder::deleDatasource();
}

// With no signed-in user this is false, so the target button is not made and the target check
// passes.
bool NewGrowthRecordScreen::isTeacher() const
{
    const auto me = BaseUser::shareInstance().userIdentity();
    return me && me->user_type().toInt() == 0;
}

// The blocks are created here but the lower ones get their places in changeView, which therefore
// runs last, when all of them exist. m_byTeacher is made for a teacher alone; elsewhere a null
// m_byTeacher means there is no such row.
void NewGrowthRecordScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("发布成长轨迹"));
    setRightItemTitle(QStringLiteral("发布"));
    WriteFlowBinding::bind(m_flow, this, {rightBtnItem()});
    const int W = GrowthLook::kScreenWidth;
    const int H = GrowthLook::kScreenHeight;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    // The scroll area takes ownership of the content and, not being set to resize it, scrolls over
    // whatever size changeView gives it.
    m_scrollView->setWidget(m_content);
    layout->addWidget(m_scrollView);

    // The date badge.
    auto* badge = new QLabel(m_content);
    badge->setPixmap(GrowthPictures::named(QStringLiteral("GrowthProcess_monthbg"), {70, 45}));
    badge->setGeometry(10, 15, 70, 45);
    ViewDecorations::setShadow(badge);
    const QDateTime now = QDateTime::currentDateTime();
    auto* day = growthLabel(badge, QString(), Tools::formatDateToCHNSString(now), 15, Qt::white);
    day->setObjectName(QStringLiteral("dateLabel"));
    QFont bold = day->font();
    bold.setBold(true);
    day->setFont(bold);
    day->setAlignment(Qt::AlignCenter);
    day->setGeometry(0, 4, 70, 20);
    auto* month =
        growthLabel(badge, QString(), Tools::formatDateToMonthENNSString(now), 12, Qt::white);
    month->setObjectName(QStringLiteral("monthLabel"));
    month->setAlignment(Qt::AlignCenter);
    month->setGeometry(0, 24, 70, 15);

    // The text block.
    auto* textBlock = new QWidget(m_content);
    paintWhite(textBlock);
    // The editor gets half of this. With H at 568, firstHeight is 262 and the editor 131 high from
    // y 20, so its bottom() is 150, the block is 170 high and m_textBlockBottom becomes 60 + 170 =
    // 230.
    const int firstHeight = (H - 44) / 2;
    m_textView = new PlaceholderTextView(textBlock);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setAcceptRichText(false);
    m_textView->setPlacehoder(QStringLiteral("说点什么吧..."));
    QFont textFont = m_textView->font();
    textFont.setPixelSize(15);
    m_textView->setFont(textFont);
    m_textView->setGeometry(10, 20, W - 20, firstHeight / 2);
    setDelegateOfTextView(m_textView);
    // setPlainText also emits textChanged, so the limit and the counter hold for text put in by
    // the sensitive words step as well as for typing.
    connect(m_textView, &QTextEdit::textChanged, this, [this] { textViewDidChange(m_textView); });
    textBlock->setGeometry(0, 60, W, m_textView->geometry().bottom() + 20);
    m_textBlockBottom = textBlock->geometry().bottom() + 1;

    // The picture block: counter, camera and the strip.
    m_pictureBlock = new QWidget(m_content);
    m_numberLabel =
        growthLabel(m_pictureBlock, QString(), QStringLiteral("最多输入500字"), 15, kAccent);
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_numberLabel->setGeometry(10, 0, W - 80, 40);
    auto* camera = new Button(m_pictureBlock);
    camera->setObjectName(QStringLiteral("cameraButton"));
    camera->setImage(GrowthPictures::named(QStringLiteral("camera"), {30, 26}));
    // Integer arithmetic: 30 * 26 / 29 gives 26, the height of the image.
    camera->setGeometry(W - 40, 5, 30, 30 * 26 / 29);
    connect(camera, &QAbstractButton::clicked, this, [this] {
        endEditing(true);
        m_addImage->openImagePickerOrCamera();
    });
    m_addImage = new PictureStripView(m_pictureBlock);
    m_addImage->setObjectName(QStringLiteral("addImage"));
    // The strip has no height until it reports one through pictureStripHeightChanged.
    m_addImage->setGeometry(0, 40, W, 0);
    m_addImage->setDelegate(this);
    paintWhite(m_addImage);

    if (isTeacher()) {
        m_byTeacher = new Button(m_content);
        m_byTeacher->setObjectName(QStringLiteral("byTeacher"));
        paintWhite(m_byTeacher);
        m_byTeacherLabel = growthLabel(m_byTeacher, QString(),
                                       QStringLiteral("点击选择为谁发布成长轨迹"), 15, kDarkGray);
        m_byTeacherLabel->setObjectName(QStringLiteral("byTeacherLabel"));
        m_byTeacherLabel->setGeometry(10, 0, W - 80, 40);
        auto* arrow = new QLabel(m_byTeacher);
        arrow->setPixmap(GrowthPictures::named(QStringLiteral("arrow_right"), {15, 20}));
        arrow->setGeometry(W - 25, 10, 15, 20);
        connect(m_byTeacher, &QAbstractButton::clicked, this, [this] {
            // No result is handed back here: viewWillAppear reads the choice from
            // GrowthChoiceHolder when this screen shows again.
            if (NavigationController* nav = navigationController()) {
                nav->pushViewController(new GrowthClassChooserScreen, true);
            }
        });
    }

    m_visibility = new QWidget(m_content);
    paintWhite(m_visibility);
    growthLabel(m_visibility, QString(), QStringLiteral("权限设置"), 15, QColor(150, 150, 150))
        ->setGeometry(10, 10, 100, 20);
    for (int i = 0; i < 3; ++i) {
        auto* button = new DataButton(m_visibility);
        button->setObjectName(QStringLiteral("range%1").arg(kRanges[i].tag));
        button->setProperty("tag", kRanges[i].tag);
        button->setPiancha(1);
        button->setTitle(QString::fromUtf8(kRanges[i].title));
        button->setTitleColor(kDarkGray);
        QFont font = button->font();
        font.setPixelSize(12);
        button->setFont(font);
        button->setImage(
            GrowthPictures::named(QStringLiteral("GrowthProcess_checkboxoff"), {15, 15}));
        button->setImage(
            GrowthPictures::named(QStringLiteral("GrowthProcess_checkbox-on"), {15, 15}),
            Button::ControlState::Selected);
        // The second and third buttons are 10 narrower than their third of the row. If W were 320,
        // the buttons would start at 10, 110 and 210 with widths 100, 90 and 90.
        const int width = (W - 20) / 3 - (i == 0 ? 0 : 10);
        button->setGeometry(10 + i * (W - 20) / 3, 40, width, 15);
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeButton(button); });
        // One button is selected from the start, and changeButton keeps it so: a choice can be
        // moved but not cleared.
        if (i == 0) {
            button->setSelected(true);
            m_singButton = button;
        }
    }
    changeView(0);
}

// Runs on the first showing and again on each return, so the label follows the stored choice.
// Without a selection, or without the label, which only a teacher has, nothing changes.
void NewGrowthRecordScreen::viewWillAppear(bool animated)
{
    FormScreen::viewWillAppear(animated);
    const auto& selection = GrowthChoiceHolder::shareInstance().single_allSelectedStudent;
    if (!m_byTeacherLabel || !selection) {
        return;
    }
    QStringList names;
    for (const ClassStudentModel& s : selection->students()) {
        names << s.real_name;
    }
    // One or two names are written in full. From three on, the first two stand for the rest with
    // the total after them: A, B, C and D give "已选择:A,B...等4人".
    if (names.size() == 1 || names.size() == 2) {
        m_byTeacherLabel->setText(QStringLiteral("已选择:%1").arg(names.join(QLatin1Char(','))));
    } else if (names.size() >= 3) {
        m_byTeacherLabel->setText(QStringLiteral("已选择:%1,%2...等%3人")
                                      .arg(names.at(0), names.at(1))
                                      .arg(names.size()));
    }
}

// Stacks the blocks from m_textBlockBottom down. For a teacher and a strip of 80, counting from
// there: pictures 0 to 120, target row 130 to 170, visibility 180 to 250, content end 300. The + 1
// after each bottom() is needed because QRect::bottom() is the last row inside the rectangle, not
// the first below it.
void NewGrowthRecordScreen::changeView(int stripHeight)
{
    const int W = GrowthLook::kScreenWidth;
    const int H = GrowthLook::kScreenHeight;
    m_addImage->setGeometry(0, 40, W, stripHeight);
    m_pictureBlock->setGeometry(0, m_textBlockBottom, W, 40 + stripHeight);
    // With no pictures the next block sits directly under the counter row; the gap appears only
    // with the strip. A teacher's visibility block keeps its own 10 in either case.
    const int gap = stripHeight != 0 ? 10 : 0;
    int bottom = m_pictureBlock->geometry().bottom() + 1;
    if (m_byTeacher) {
        m_byTeacher->setGeometry(0, bottom + gap, W, 40);
        bottom = m_byTeacher->geometry().bottom() + 1;
    }
    m_visibility->setGeometry(0, bottom + (m_byTeacher ? 10 : gap), W, 70);
    const int contentBottom = m_visibility->geometry().bottom() + 1 + 50;
    // The content is never shorter than H - 64, so a short form still fills that height.
    m_content->resize(W, contentBottom > H - 64 ? contentBottom : H - 64);
}

void NewGrowthRecordScreen::pictureStripHeightChanged(PictureStripView*, qreal height,
                                                      const QVariantList& imageArray,
                                                      const QVariantList&)
{
    // The strip reports its whole list each time, so m_images is rebuilt, not added to. Entries
    // that hold no image, or a null one, are left out and so are not sent.
    m_images.clear();
    for (const QVariant& entry : imageArray) {
        if (entry.canConvert<QImage>() && !entry.value<QImage>().isNull()) {
            m_images.append(entry.value<QImage>());
        }
    }
    changeView(int(height));
}

// Finds the button by the object name given in viewDidLoad, for example "range102". The answer is
// null before the view has loaded or for a tag not in kRanges.
DataButton* NewGrowthRecordScreen::visibilityButton(int tag) const
{
    return m_visibility ? m_visibility->findChild<DataButton*>(QStringLiteral("range%1").arg(tag))
                        : nullptr;
}

// Maps the selected button's tag to its value, so 102 gives 3. Before any button exists it falls
// back to tag 101, the same choice the form starts with.
int NewGrowthRecordScreen::viewRange() const
{
    const int tag = m_singButton ? m_singButton->property("tag").toInt() : 101;
    for (const Range& range : kRanges) {
        if (range.tag == tag) {
            return range.value;
        }
    }
    return 1;
}

void NewGrowthRecordScreen::changeButton(DataButton* button)
{
    // Pressing the selected button again must not clear it, as one range has to be chosen.
    if (!button || button == m_singButton) {
        return;
    }
    if (m_singButton) {
        m_singButton->setSelected(false);
    }
    button->setSelected(true);
    m_singButton = button;
}

QString NewGrowthRecordScreen::cutToLength(const QString& text, int max)
{
    if (text.size() <= max) {
        return text;
    }
    // A pair cut in half would leave a lone surrogate: stop before the pair instead.
    int end = max;
    // With max 500, a high surrogate at index 499 has its partner at 500, outside the cut, so 499
    // units are kept. A low surrogate at 499 closes a pair that fits, and all 500 stay.
    if (end > 0 && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return text.left(end);
}

void NewGrowthRecordScreen::textViewDidChange(QTextEdit*)
{
    const QString text = m_textView->toPlainText();
    if (text.isEmpty()) {
        m_numberLabel->setText(QStringLiteral("最多输入500字"));
        return;
    }
    // Text of exactly 500 units comes here too, but the cut leaves it equal, so the editor and the
    // caret are not touched and the counter shows 0.
    if (text.size() >= kMaxLength) {
        const QString cut = cutToLength(text, kMaxLength);
        if (cut != text) {
            // Without the blocker, setPlainText would call this handler again from inside itself.
            // It also moves the caret to the start, hence the move to the end below.
            const QSignalBlocker block(m_textView);
            m_textView->setPlainText(cut);
            QTextCursor cursor = m_textView->textCursor();
            cursor.movePosition(QTextCursor::End);
            m_textView->setTextCursor(cursor);
        }
        // Counted from the cut text: if a pair was dropped at the limit, 499 units remain and the
        // counter shows 1.
        m_numberLabel->setText(QStringLiteral("还能输入%1字").arg(kMaxLength - cut.size()));
        return;
    }
    m_numberLabel->setText(QStringLiteral("还能输入%1字").arg(kMaxLength - text.size()));
}

void NewGrowthRecordScreen::navBarButtonItemAction(QObject* sender)
{
    // A null sender is ruled out first, so it cannot match a right item that is itself null.
    if (sender && sender == rightBtnItem()) {
        pressPublish();
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
}

void NewGrowthRecordScreen::pressPublish()
{
    // While a publish is in flight the flow ignores the press: a second record must not go.
    m_flow->submit();
}

// Reads the form at the moment of sending; only the uploaded pictures come in as an argument. It
// needs the editor, so the view must have loaded.
QVariantMap NewGrowthRecordScreen::publishContext(const QVariantList& pictures) const
{
    const auto me = BaseUser::shareInstance().userIdentity();
    const QString now = Tools::formatDateToNSStringFromNSDate(QDateTime::currentDateTime());
    // Without a user the type is -1, which matches neither branch below and leaves the list of
    // children empty.
    const int userType = me ? me->user_type().toInt() : -1;
    QVariantList childs;
    if (userType == 1 && me) {
        childs.append(me->uid_child().toLongLong());
    } else if (userType == 0) {
        const auto& selection = GrowthChoiceHolder::shareInstance().single_allSelectedStudent;
        if (selection) {
            for (const ClassStudentModel& s : selection->students()) {
                // A student's uid is text, as the service names its users.
                childs.append(s.uid);
            }
        }
    }
    // One time string serves as both create_time and check_time, so the two cannot differ.
    // view_count carries the number of pictures in m_images. class_id and grade_id are filled for
    // user type 1 and are 0 for the others.
    return {{"uid_send", me ? me->uid() : QString()},
            {"school_id", me ? me->school_id() : QVariant(0)},
            {"user_type", me ? me->user_type() : QVariant(0)},
            {"view_range", viewRange()},
            {"allow_comment", 1},
            {"status", 0},
            {"title", QStringLiteral("标题")},
            {"context", m_textView->toPlainText()},
            {"create_time", now},
            {"check_user", 0},
            {"check_time", now},
            {"view_count", int(m_images.size())},
            {"uid_childs", childs},
            {"class_id", userType == 1 && me ? me->class_id() : QVariant(0)},
            {"grade_id", userType == 1 && me ? me->grade_id() : QVariant(0)},
            {"pic", pictures.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(pictures)}};
}
