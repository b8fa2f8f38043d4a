#include "attendance/leave/TeacherLeaveDetailScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveLog.h"
#include "attendance/leave/LeaveNoteText.h"
#include "attendance/leave/LeaveWriteRequests.h"
#include "net/RequestPresenter.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "session/ClassListRequests.h"
#include "session/ReplyValue.h"
#include "session/TeacherSharedSelections.h"
#include "ui/PhoneNumberCall.h"
#include "ui/ReloadAfterUnsettledWrites.h"
#include "ui/Theme.h"
#include "ui/UiPictures.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"
#include "write/WriteSubject.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace
{

// The pause before a note whose decision is unsure loads again by itself.
constexpr int kNoteRetryMs = 3000;

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

Button* plateButton(QWidget* parent, const char* name, const QString& title, const QColor& colour)
{
    auto* button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setFixedSize(100, 40);
    button->setBackgroundImage(namedOrDrawnPlate(QString(), button->size(), colour));
    return button;
}

void setColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// What the teacher is told when a press found the note decided by the teacher's own earlier
// press, whose answer had been lost: that decision stands.
QString earlierDecisionText(int status)
{
    return status == 1 ? QStringLiteral("您上次的操作已生效，此请假条已同意")
                       : QStringLiteral("您上次的操作已生效，此请假条未同意");
}

} // namespace

TeacherLeaveDetailScreen::TeacherLeaveDetailScreen(QWidget* parent)
    : BaseScreen(parent), m_flow(new WriteFlow(this)), m_noteRetry(new QTimer(this))
{
    setObjectName(QStringLiteral("TeacherAskForLeaveDetailController"));
    m_noteRetry->setSingleShot(true);
    m_noteRetry->setInterval(kNoteRetryMs);
    connect(m_noteRetry, &QTimer::timeout, this, [this] { loadNoteQuietly(); });
    m_flow
        ->write([this](const UploadedPictures&, WriteBlock done) {
            LeaveWriteRequests::decide(this, m_modelStatus->id, m_status, std::move(done));
        })
        // The decision writes the note's state, as a parent's change or delete of it does.
        .writesTo([this] {
            return m_modelStatus ? WriteSubject::of(QStringLiteral("leave"),
                                                    QString::number(m_modelStatus->id))
                                 : QString();
        })
        .onDone([this](const WriteResult& result) { decided(result); })
        .onRefused([this](const WriteResult& result) {
            m_actionType = 0;
            // Decided already (by another teacher, or by this one's decision whose answer was
            // lost): the note loads, and the teacher then reads whether this press is what the
            // note holds.
            if (result.value.toInt() == LeaveWriteRequests::kAlreadyDecided) {
                m_refusedPress = m_status;
                m_noteUnsure = true;
                reloadNote();
            }
        })
        // The decision may have been taken, now or once the service is back: until a load shows
        // the note decided, every press loads it first. The note loads again by the write
        // flow's rule.
        .onUncertain([this](const WriteResult&) {
            m_lostDecision = m_status;
            m_noteUnsure = true;
        });
}

void TeacherLeaveDetailScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    auto* card = new QWidget(this);
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, Qt::white);
    card->setPalette(palette);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(15, 12, 15, 12);
    grid->setVerticalSpacing(12);
    m_nameLabel = valueLabel(card, "nameLabel");
    m_classNameLabel = valueLabel(card, "classNameLabel");
    m_benginTimeLabel = valueLabel(card, "benginTimeLabel");
    m_endTimeLabel = valueLabel(card, "endTimeLabel");
    m_askForLeaveStateLabel = valueLabel(card, "askForLeaveStateLabel");
    const std::pair<const char*, QLabel*> rows[] = {{"学生姓名：", m_nameLabel},
                                                    {"所在班级：", m_classNameLabel},
                                                    {"开始时间：", m_benginTimeLabel},
                                                    {"结束时间：", m_endTimeLabel},
                                                    {"审核状态：", m_askForLeaveStateLabel}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        auto* captionLabel = new QLabel(QString::fromUtf8(caption), card);
        setColour(captionLabel, Theme::kTextSecondary);
        grid->addWidget(captionLabel, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    auto* reasonCaption = new QLabel(QStringLiteral("请假原因："), card);
    setColour(reasonCaption, Theme::kTextSecondary);
    grid->addWidget(reasonCaption, row++, 0, 1, 2);
    m_contextView = new QWidget(card);
    m_contextView->setObjectName(QStringLiteral("contextView"));
    m_contextView->setStyleSheet(
        QStringLiteral("#contextView { border: 0.5px solid rgb(206, 206, 206); }"));
    auto* contextLayout = new QVBoxLayout(m_contextView);
    contextLayout->setContentsMargins(1, 1, 1, 1);
    m_textView = new QTextEdit(m_contextView);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFixedHeight(110);
    contextLayout->addWidget(m_textView);
    grid->addWidget(m_contextView, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(15, 0, 15, 0);
    m_agreeButton = plateButton(buttons, "agreeButton", QStringLiteral("同意"), {0, 209, 126});
    m_noAgreeButton =
        plateButton(buttons, "noAgreeButton", QStringLiteral("不同意"), {234, 101, 66});
    m_contackButton =
        plateButton(buttons, "contackButton", QStringLiteral("联系家长"), Theme::kButton);
    buttonRow->addWidget(m_agreeButton);
    buttonRow->addWidget(m_noAgreeButton);
    buttonRow->addWidget(m_contackButton);

    m_judgeHiddenView = new QWidget(this);
    m_judgeHiddenView->setObjectName(QStringLiteral("judgeHiddenView"));
    auto* judgeRow = new QHBoxLayout(m_judgeHiddenView);
    judgeRow->setContentsMargins(15, 0, 15, 0);
    Button* newViewContact = plateButton(m_judgeHiddenView, "newViewContactButton",
                                         QStringLiteral("联系家长"), Theme::kButton);
    judgeRow->addWidget(newViewContact);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 15);
    layout->setSpacing(20);
    layout->addWidget(card);
    layout->addWidget(buttons);
    layout->addWidget(m_judgeHiddenView);
    layout->addStretch();

    WriteFlowBinding::bind(m_flow, this, {m_agreeButton, m_noAgreeButton});
    m_reloadAfterWrites = new ReloadAfterUnsettledWrites(this, [this] {
        if (m_modelStatus && m_modelStatus->id > 0) {
            reloadNote(true);
        }
    });
    connect(m_agreeButton, &Button::clicked, this, [this] { agreeButton(); });
    connect(m_noAgreeButton, &Button::clicked, this, [this] { noAgreeButton(); });
    connect(m_contackButton, &Button::clicked, this, [this] { callPhoneNumber(); });
    connect(newViewContact, &Button::clicked, this, [this] { callPhoneNumber(); });

    if (!userinfo().isEmpty()) {
        m_initType = 1;
        m_saveStateGoInView = 0;
        // Until the note is in there is nothing to decide.
        m_agreeButton->setEnabled(false);
        m_noAgreeButton->setEnabled(false);
        m_judgeHiddenView->hide();
        // An id wider than a note id is refused as a missing one, not cut to another note's.
        const qint32 noteId =
            ReplyValue::int32From(userinfo().value(QStringLiteral("original_id")));
        if (noteId > 0) {
            requestAskForLeaveDetail(noteId);
        } else {
            LPLOG(lcLeave) << "push without a note id: nothing to load";
        }
        setTitle(QStringLiteral("请假条"));
        return;
    }
    if (m_saveStateGoInView == 1) {
        hiddenThreeButton();
    } else {
        m_judgeHiddenView->hide();
    }
    noteEarlierDecisions();
    initializeAppearance();
}

void TeacherLeaveDetailScreen::requestAskForLeaveDetail(qint64 noteId)
{
    AttendanceRequests::requestLeaveDetail(
        this, noteId, [this](const Result<LeaveNoteModel>& result) {
            if (!result.value) {
                return;
            }
            if (result.value->id <= 0) {
                // A reply without a note: nothing to show, and nothing to decide.
                LPLOG(lcLeave) << "leave detail reply without a note";
                return;
            }
            m_modelStatus = std::make_shared<LeaveNoteModel>(*result.value);
            noteEarlierDecisions();
            m_judgeHiddenView->hide();
            m_agreeButton->setEnabled(true);
            m_noAgreeButton->setEnabled(true);
            initializeAppearance();
        });
}

void TeacherLeaveDetailScreen::initializeAppearance()
{
    setTitle(QStringLiteral("请假条"));
    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    if (info.persionInGrade()) {
        setUIlabelText();
        fillClassName();
        return;
    }
    ClassListRequests::send(this, [this](const Result<QVariantList>& result) {
        if (!result.value) {
            return;
        }
        TeacherSharedSelections::ClassList list;
        for (const QVariant& row : *result.value) {
            list.append(DetailClassModel::fromDictionary(row.toMap()));
        }
        TeacherSharedSelections::shareInstance().setPersionInGrade(list);
        setUIlabelText();
        fillClassName();
    });
}

void TeacherLeaveDetailScreen::setUIlabelText()
{
    if (!m_modelStatus) {
        return;
    }
    m_nameLabel->setText(m_modelStatus->student_name);
    m_benginTimeLabel->setText(LeaveNoteText::withoutT(m_modelStatus->start_time));
    m_endTimeLabel->setText(LeaveNoteText::withoutT(m_modelStatus->end_time));
    const QString status = LeaveNoteText::statusText(m_modelStatus->status);
    if (!status.isEmpty()) {
        m_askForLeaveStateLabel->setText(status);
        setColour(m_askForLeaveStateLabel, LeaveNoteText::statusColor(m_modelStatus->status));
    }
    m_textView->setPlainText(m_modelStatus->remark);
}

void TeacherLeaveDetailScreen::fillClassName()
{
    const auto classes = TeacherSharedSelections::shareInstance().persionInGrade();
    if (!m_modelStatus || !classes) {
        return;
    }
    for (const auto& schoolClass : *classes) {
        if (schoolClass && schoolClass->class_id().toInt() == m_modelStatus->class_id) {
            m_classNameLabel->setText(ClassLabel::of(
                schoolClass->grade_name(), schoolClass->class_name(), QStringLiteral(" ")));
            return;
        }
    }
}

void TeacherLeaveDetailScreen::hiddenThreeButton()
{
    m_agreeButton->hide();
    m_noAgreeButton->hide();
    m_contackButton->hide();
    m_judgeHiddenView->show();
}

void TeacherLeaveDetailScreen::decide(int status)
{
    // A decision on its way keeps its status: a second press is ignored by the flow; a note that
    // has not loaded (no id) is never decided.
    if (!m_modelStatus || m_modelStatus->id <= 0 || m_flow->isInFlight()) {
        return;
    }
    // Before this press is noted: what the journal holds now was pressed before it.
    noteEarlierDecisions();
    if (m_pressedWhileUnsure) {
        // A press already waits for the note: the later one is what the teacher wants.
        m_pressedWhileUnsure = status;
        return;
    }
    if (m_noteUnsure || m_reloading) {
        // The note may be behind the service (a decision of unknown outcome, or a write that
        // ended unheard): the press is taken now and acts on the note as it loads next. A load
        // answered while the service still holds the lost decision would show the note waiting
        // and send the press beside it, so the press first waits for that decision's own end.
        m_pressedWhileUnsure = status;
        m_flow->afterEarlierWrite([this] {
            m_pressLoads = true;
            reloadNote();
        });
        return;
    }
    m_status = status;
    m_flow->submit();
}

void TeacherLeaveDetailScreen::noteEarlierDecisions()
{
    if (!m_modelStatus || m_modelStatus->id <= 0) {
        return;
    }
    // A decision stays in the journal while it may still land (also after a quit); one the
    // service refused decided nothing.
    const QString subject =
        WriteSubject::of(QStringLiteral("leave"), QString::number(m_modelStatus->id));
    const QString uid = BaseUser::shareInstance().resText();
    for (const PressJournal::Entry& entry : PressJournal::shared().entries()) {
        if (entry.subject != subject || entry.uid != uid ||
            entry.outcome == PressJournal::Entry::Outcome::Refused) {
            continue;
        }
        for (const QVariantMap& params : entry.requests) {
            if (params.value(QStringLiteral("command")).toInt() != 16 ||
                params.value(QStringLiteral("command2")).toInt() != 2) {
                continue; // a parent's change of the note
            }
            const int status = params.value(QStringLiteral("context"))
                                   .toMap()
                                   .value(QStringLiteral("status"))
                                   .toInt();
            if (status == 1 || status == 2) {
                m_earlierDecisions.insert(status);
            }
        }
    }
}

void TeacherLeaveDetailScreen::setDecisionButtonsEnabled(bool enabled)
{
    // A decision on its way keeps them off (WriteFlowBinding).
    enabled = enabled && !m_flow->isInFlight();
    m_agreeButton->setEnabled(enabled);
    m_noAgreeButton->setEnabled(enabled);
}

void TeacherLeaveDetailScreen::reloadNote(bool quietly)
{
    if (!m_modelStatus) {
        return;
    }
    m_noteRetry->stop();
    m_reloading = true;
    // A load of its own accord leaves the buttons to the teacher: a press meanwhile waits for
    // it (decide). One for a press shows under the waiting sign.
    if (!quietly) {
        setDecisionButtonsEnabled(false);
    }
    requestNote(quietly, false);
}

void TeacherLeaveDetailScreen::loadNoteQuietly()
{
    // A press, a decision on its way or a load the user asked for takes care of the note.
    if (!m_modelStatus || !m_lostDecision || m_reloading || m_flow->isInFlight()) {
        return;
    }
    requestNote(true, true);
}

void TeacherLeaveDetailScreen::requestNote(bool quietly, bool givesWay)
{
    // A load on its way may have been read before a decision landed: a newer one replaces it.
    const RequestSerial::Ticket ticket = m_noteSerial.next();
    const qint64 id = m_modelStatus->id;
    AttendanceRequests::requestLeaveDetail(
        this, id,
        [this, id, ticket, givesWay](const Result<LeaveNoteModel>& result) {
            // A load of its own accord gives way to a decision sent since.
            if (m_noteSerial.isCurrent(ticket) && !(givesWay && m_flow->isInFlight())) {
                noteLoaded(id, result);
            }
        },
        quietly);
}

void TeacherLeaveDetailScreen::noteLoaded(qint64 id, const Result<LeaveNoteModel>& result)
{
    if (m_pressedWhileUnsure && !m_pressLoads) {
        // A press waits for the decision before it to end; the note loads for it then, and its
        // answer tells.
        return;
    }
    const bool loaded = result.value && result.value->id == id;
    // A note still waiting, read by the first load answered after a decision of unknown
    // outcome ended: the service may hold the decision still, and the note loads once
    // more before it shows or a press acts (a decided note is final: nothing to wait for).
    if (loaded && result.value->status == 0 && m_reloadAfterWrites->answered(true)) {
        return;
    }
    m_reloading = false;
    setDecisionButtonsEnabled(true);
    const std::optional<int> pressed = std::exchange(m_pressedWhileUnsure, std::nullopt);
    m_pressLoads = false;
    if (!loaded) {
        // Not loaded: still unsure, and the next press asks again. A service that did not
        // answer may take the decision once it is back, and the note would go on showing as
        // waiting: it loads again by itself. Without a network the request layer has said so,
        // and only a press asks again.
        m_refusedPress.reset();
        const bool offline =
            result.error && result.error->domain == QLatin1String("com.connection");
        if (m_lostDecision && !result.value && !offline) {
            m_noteRetry->start();
        }
        return;
    }
    noteReloaded(*result.value, pressed);
}

void TeacherLeaveDetailScreen::noteReloaded(const LeaveNoteModel& note, std::optional<int> pressed)
{
    const std::optional<int> refused = std::exchange(m_refusedPress, std::nullopt);
    // The list's row is this note: it shows the state too until the list loads again.
    *m_modelStatus = note;
    if (note.status == 0) {
        // Waiting. After a decision of unknown outcome the service may still take it: the note
        // stays unsure, and the next press loads it again first.
        m_noteUnsure = m_lostDecision.has_value();
        setUIlabelText();
        if (refused) {
            RequestPresenter::current()->showMessageAutoDismiss(QStringLiteral("操作失败"), {});
        }
        if (pressed) {
            m_status = *pressed;
            m_flow->submit();
        }
        return;
    }
    m_noteUnsure = false;
    const std::optional<int> lost = std::exchange(m_lostDecision, std::nullopt);
    // What the teacher last asked for: the press that loaded the note, the press the service
    // found decided already, else the decision whose answer was lost.
    const std::optional<int> asked = pressed ? pressed : refused ? refused : lost;
    if (lost == note.status && asked == note.status) {
        // The decision whose answer was lost was taken, and it is what was asked: it ends as an
        // answered one does.
        const WriteResult found = WriteResult::done(QStringLiteral("操作成功"), note.status);
        RequestPresenter::current()->showMessageAutoDismiss(found.message, {});
        decided(found);
        return;
    }
    // The teacher's own earlier press decided the note: the one whose answer was lost on this
    // page, or, for a press of this page, one made on a page left since or before a quit that
    // the journal held (the service then answers the press that the note was decided already).
    const bool earlierOwn =
        lost == note.status || (asked && m_earlierDecisions.contains(note.status));
    if (earlierOwn) {
        // The note holds the earlier decision for good. Not a failure: the teacher is told which
        // decision stands, in an alert that waits to be read, since it may not be what was
        // pressed last.
        RequestPresenter::current()->showMessage(earlierDecisionText(note.status),
                                                 QStringLiteral("确定"));
        decided(WriteResult::done({}, note.status));
        return;
    }
    // Decided otherwise (by another teacher, or on another phone): the note shows what it
    // holds, and a press that did not take effect is told so.
    setUIlabelText();
    hiddenThreeButton();
    m_actionType = 1;
    if (asked) {
        RequestPresenter::current()->showMessageAutoDismiss(QStringLiteral("操作失败"), {});
    }
}

void TeacherLeaveDetailScreen::decided(const WriteResult& result)
{
    if (result.value.toInt() == 1) {
        m_askForLeaveStateLabel->setText(QStringLiteral("同意"));
        setColour(m_askForLeaveStateLabel, {0, 209, 126});
    } else {
        m_askForLeaveStateLabel->setText(QStringLiteral("不同意"));
        setColour(m_askForLeaveStateLabel, {234, 101, 66});
    }
    hiddenThreeButton();
    m_actionType = 1;
    // Decided: nothing is pressed on this note again.
    m_noteUnsure = false;
    m_lostDecision.reset();
}

void TeacherLeaveDetailScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender != backBtnItem()) {
        return;
    }
    if (m_initType == 1) {
        setUserinfo({});
    } else if (m_actionType == 1 && m_block) {
        m_block(m_modelStatus);
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void TeacherLeaveDetailScreen::callPhoneNumber()
{
    if (!PhoneNumberCall::call(this, m_modelStatus ? m_modelStatus->tel : QString())) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("暂无该联系人的手机号!"));
    }
}
