/*
 * Loads one homework and draws it as a column of labels, an optional picture block and the text,
 * all children of one content widget in a scroll area. A load keeps the reply in m_model and calls
 * drawView, which makes the children anew and leaves their positions to layoutContent. The load
 * may be started before or after viewDidLoad: whichever of model and content widget comes last
 * causes the drawing. Class names arrive through a callback, so the layout runs again once they
 * are known. Whether the user is a teacher decides the request made, the class line and what the
 * right bar button shows.
 */
#include "study/HomeworkDetailScreen.h"
#include "study/HomeworkRequests.h"

#include "common/Tools.h"
#include "messages/ComposeClassChooserScreen.h"
#include "net/RequestPresenter.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "session/ReplyValue.h"
#include "session/UserIdentity.h"
#include "study/HomeworkClassesPanelView.h"
#include "study/HomeworkDetailsTopView.h"
#include "study/HomeworkListScreen.h"
#include "study/StudyPictures.h"

#include <QLabel>
#include <QScrollArea>

namespace
{
// The label gets no position here. layoutContent looks it up by this object name, so a name
// missing there leaves the label unplaced.
QLabel* line(QWidget* parent, const QString& name, int px, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(85,85,85);"));
    return label;
}

// Lays a wrapped label out at (x, y), w wide, at least 20 high.
int place(QLabel* label, int x, int y, int w, int minHeight = 20)
{
    // The return value is the lower edge, where the next item can start: at y = 5 a label that
    // needs 36 returns 41, one that needs 14 still takes 20 and returns 25.
    const int h = qMax(minHeight, label->heightForWidth(w));
    label->setGeometry(x, y, w, h);
    return y + h;
}

} // namespace

HomeworkDetailScreen::HomeworkDetailScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("HomeworkDetailsVC"));
}

// Type 0 is a teacher. Without an identity the answer is false, so the parent's paths are taken.
bool HomeworkDetailScreen::isTeacher() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity && identity->user_type().toInt() == 0;
}

void HomeworkDetailScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("作业详情"));
    setRightItemTitle(QStringLiteral("班级"));
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget gives it to the scroll area. The scroll area does
    // not resize its widget by default, so layoutContent has to set the size.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("detailContent"));
    m_content->setAutoFillBackground(true);
    m_scrollView->setWidget(m_content);
    m_scrollView->setGeometry(rect());
    // A reply that came before the view was loaded was only stored, so it is drawn here.
    if (m_model) {
        drawView();
    }
    // Only a screen opened by a push carries userinfo; the homework to load is then its
    // original_id.
    const QVariantMap info = userinfo();
    if (!info.isEmpty()) {
        networkWithID(ReplyValue::int32From(info.value(QStringLiteral("original_id"))));
    }
}

// A resize can come before viewDidLoad has made the scroll area, hence the null check. Only a new
// width needs a redraw, since line wrapping and the picture's height follow from the width.
void HomeworkDetailScreen::resizeEvent(QResizeEvent* event)
{
    FormScreen::resizeEvent(event);
    if (!m_scrollView) {
        return;
    }
    // Read before setGeometry, which would make the old and the new width equal.
    const int oldWidth = m_scrollView->width();
    m_scrollView->setGeometry(rect());
    if (m_model && oldWidth != width()) {
        drawView();
    }
}

void HomeworkDetailScreen::setHomework_ID(int id)
{
    m_homework_ID = id;
    networkWithID(id);
}

// A failure leaves m_model as it was, tells m_block false and never calls details. A success with
// details stores the model and hands it over, with neither m_block nor drawing. Any other success
// tells m_block true, or without one marks the row read for a parent who came by a push, and then
// draws.
void HomeworkDetailScreen::networkWithID(int id,
                                         std::function<void(const HomeworkDetailsModel&)> details)
{
    HomeworkRequests::requestDetail(
        this, id, isTeacher(), [this, id, details](const Result<HomeworkDetailsModel>& result) {
            if (!result.value) {
                // The request layer has shown a failed exchange; a refusal (a homework since
                // deleted, say) would otherwise leave an empty screen without a word.
                if (HomeworkRequests::isRefusal(result.error)) {
                    RequestPresenter::current()->showMessage(result.error->localizedDescription,
                                                             QStringLiteral("确定"));
                }
                if (m_block) {
                    m_block(false);
                }
                return;
            }
            m_model = result.value;
            if (details) {
                details(*result.value);
                return;
            }
            // The list is searched only when no m_block is set; a caller that set one learns of
            // the success through it.
            if (m_block) {
                m_block(true);
            } else if (!userinfo().isEmpty() && !isTeacher()) {
                markReadInListBelow(id);
            }
            // Before viewDidLoad there is nothing to draw into; the stored model waits for it.
            if (m_content) {
                drawView();
            }
        });
}

// Being static, this has no screen to ask and works out the user type itself. blackDetails is
// called only on success, so a caller must not count on an answer.
void HomeworkDetailScreen::networkWithID(
    const QString& id, std::function<void(const HomeworkDetailsModel&)> blackDetails)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool teacher = identity && identity->user_type().toInt() == 0;
    HomeworkRequests::requestDetail(nullptr, id.toInt(), teacher,
                                    [blackDetails](const Result<HomeworkDetailsModel>& result) {
                                        if (result.value && blackDetails) {
                                            blackDetails(*result.value);
                                        }
                                    });
}

void HomeworkDetailScreen::markReadInListBelow(int id)
{
    // A push opens the detail over the homework list, which does not hear of the read itself;
    // its row would stay marked unread though the parent has just read it.
    if (!navigationController()) {
        return;
    }
    for (ViewController* screen : navigationController()->viewControllers()) {
        // The cast gives null for the other kinds of screen on the stack, which are passed over.
        // Each homework list found is told, not just the nearest.
        if (auto* list = qobject_cast<HomeworkListScreen*>(screen)) {
            list->markRead(QString::number(id));
        }
    }
}

// Drops a single trailing comma: "A,B," becomes "A,B", while "A,B" and an empty text come back
// unchanged.
QString HomeworkDetailScreen::subjectText(const QString& studyNames)
{
    return studyNames.endsWith(QLatin1Char(',')) ? studyNames.chopped(1) : studyNames;
}

void HomeworkDetailScreen::drawView()
{
    if (!m_model || !m_content) {
        return;
    }
    // The old children are deleted at once, not later, so that layoutContent cannot find a stale
    // label under the same name. Deleting them also empties the QPointers m_topView and
    // m_classLabel, so a redraw without pictures is laid out without a picture block.
    qDeleteAll(m_content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    const HomeworkDetailsModel& m = *m_model;
    const int w = contentWidth();

    auto* icon = new ImageView(m_content);
    icon->setObjectName(QStringLiteral("voiceIcon"));
    icon->setImage(StudyPictures::voice().toImage());
    icon->setGeometry(15, 5, 20, 20);
    line(m_content, QStringLiteral("subjectLabel"), 17, subjectText(m.study_names));
    if (isTeacher()) {
        // Starts empty and is filled by the name lookup at the end. A parent gets no such label,
        // and the null m_classLabel then skips the lookup.
        m_classLabel = line(m_content, QStringLiteral("classLabel"), 12, QString());
    }
    line(m_content, QStringLiteral("senderLabel"), 12,
         QStringLiteral("%1  %2").arg(
             m.sender_name, Tools::formatShortDateForMessageToNSStringWithYear(m.plan_time)));
    auto* separator = new QWidget(m_content);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setStyleSheet(QStringLiteral("background: rgba(204,204,204,204);"));
    // Empty parts are dropped so that a trailing comma does not count as a picture: "a,b," gives
    // two and shows the mark, "a," gives one and hides it.
    const QStringList pictures = m.mes_pic.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!m.mes_pic.isEmpty()) {
        m_topView = HomeworkDetailsTopView::create(
            QRect(0, 0, w, w / 2), QStringLiteral("HomeworkDetails_Image"), m_content);
        if (m_topView) {
            // value(0) gives an empty string when the list has no entries, where at(0) would be
            // out of range.
            WebImageLoading::setImageWithURL(m_topView->imageView(), QUrl(pictures.value(0)),
                                             imageNamed(QStringLiteral("MainVC_tubiao")).toImage());
            m_topView->moreMark()->setVisible(pictures.size() >= 2);
            QPointer<HomeworkDetailScreen> self(this);
            // Copies are captured because m refers into m_model, which a later load replaces while
            // the button still exists.
            const QString large = m.mes_pic;
            const QString thumbs = m.mes_pic_thumbnail;
            m_topView->pressShowImageButtonBlock([self, large, thumbs] {
                if (self) {
                    self->showPhotoBrowserWithImageNameStr(large, thumbs, 0);
                }
            });
        }
    }
    QLabel* text = line(m_content, QStringLiteral("contextView"), 18, m.context);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layoutContent();
    // Children added to a parent that is already visible stay hidden until shown, as on a redraw
    // after a load. Only direct children are shown, so the mark inside the picture block keeps the
    // visibility set above.
    for (QWidget* child :
         m_content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->show();
    }
    if (m_classLabel) {
        // The names may come at once (the class list is known) or later: either way every
        // line below them moves down when they take more than one line.
        QPointer<HomeworkDetailScreen> self(this);
        ComposeClassChooserScreen::returnClassNamesWithClassIDs(
            this, m.class_ids, [self](const QString& names) {
                // The screen or its label may be gone by the time the names arrive.
                if (self && self->m_classLabel) {
                    self->m_classLabel->setText(names);
                    self->layoutContent();
                }
            });
    }
}

// The viewport is used because a vertical scroll bar can make it narrower than the scroll area.
// 375 serves until there is a width.
int HomeworkDetailScreen::contentWidth() const
{
    return m_scrollView && m_scrollView->viewport()->width() > 0 ? m_scrollView->viewport()->width()
                                                                 : 375;
}

void HomeworkDetailScreen::layoutContent()
{
    if (!m_content) {
        return;
    }
    const int w = contentWidth();
    const auto named = [this](const char* name) {
        return m_content->findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    // bottom is the lower edge of what is placed so far. If three lines need 20 each, it goes from
    // 5 to 25, 45 and 65; the separator lies at 70 and bottom becomes 71. At w = 375 a picture
    // then runs from 91 to 278 and the text starts at 288.
    int bottom = 5;
    for (const char* name : {"subjectLabel", "classLabel", "senderLabel"}) {
        // A parent has no class line; it is skipped and leaves no gap.
        if (QLabel* label = named(name)) {
            // Starting at 45 clears the icon, which ends at 35, and w - 60 leaves 15 free on the
            // right.
            bottom = place(label, 45, bottom, w - 60);
        }
    }
    if (auto* separator = m_content->findChild<QWidget*>(QStringLiteral("separator"),
                                                         Qt::FindDirectChildrenOnly)) {
        separator->setGeometry(5, bottom + 5, w - 10, 1);
    }
    bottom += 6;
    if (m_topView) {
        m_topView->setGeometry(0, bottom + 20, w, w / 2);
        // QRect::bottom() is one less than top plus height, hence the + 1.
        bottom = m_topView->geometry().bottom() + 1;
    }
    if (QLabel* text = named("contextView")) {
        bottom = place(text, 10, bottom + 10, w - 20);
    }
    // This size is what the scroll area scrolls over, so it must be set again whenever a line
    // changes height.
    m_content->resize(w, bottom + 20);
}

void HomeworkDetailScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    if (sender && sender == rightBtnItem()) {
        showClassNames();
    }
}

// Does nothing until a homework is loaded. A teacher's names are looked up from the class ids and
// may come later; a parent's label is made at once from the identity, and without an identity no
// panel opens.
void HomeworkDetailScreen::showClassNames()
{
    if (!m_model) {
        return;
    }
    if (!isTeacher()) {
        // The class names come from the teacher's own class list, which a parent does not
        // have; the homework reached the parent through the child's class, so that is named.
        const auto identity = BaseUser::shareInstance().userIdentity();
        if (identity) {
            showClassPanel(ClassLabel::of(identity->grade_name(), identity->class_name()));
        }
        return;
    }
    QPointer<HomeworkDetailScreen> self(this);
    ComposeClassChooserScreen::returnClassNamesWithClassIDs(this, m_model->class_ids,
                                                            [self](const QString& names) {
                                                                if (self) {
                                                                    self->showClassPanel(names);
                                                                }
                                                            });
}

// The panel is made on the first call and kept, so later calls only slide it in again.
void HomeworkDetailScreen::showClassPanel(const QString& names)
{
    if (!m_classNameView) {
        auto* panel = new HomeworkClassesPanelView(this);
        // Placed just past the right edge, out of sight until it slides in: on a screen 375 wide
        // it starts at x = 375 and is 187 wide.
        panel->setGeometry(width(), 0, width() / 2, height());
        panel->setClassNames(names.split(QLatin1Char(',')));
        QPointer<HomeworkDetailScreen> self(this);
        // Guarded because the panel keeps this callback itself; a strong owner here would tie the
        // panel to its own closure.
        QPointer<HomeworkClassesPanelView> guard(panel);
        panel->pressDismissButton([self, guard] {
            if (self && guard) {
                self->hideAnimateWithView(guard, 0);
            }
        });
        panel->show();
        m_classNameView = panel;
    }
    // Puts the panel above the scroll area, its sibling, before it slides in.
    m_classNameView->raise();
    showAnimateWithView(m_classNameView, 0);
}
