#include "messages/ComposeScreen.h"

#include "common/Tools.h"
#include "messages/ComposeHeaderView.h"
#include "messages/ComposeKinds.h"
#include "messages/ComposeLog.h"
#include "messages/ComposeTable.h"
#include "net/RequestCapture.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/TableView.h"
#include "session/AllClassesText.h"
#include "session/ClassIdText.h"
#include "session/SelectionMarks.h"
#include "ui/ListScreenKit.h"
#include "ui/PlaceholderTextView.h"
#include "ui/PublishLeaveQuestion.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

namespace
{

constexpr int kContentLimit = 399;

} // namespace

ComposeScreen::ComposeScreen(QWidget* parent)
    : FormScreen(parent), m_table(std::make_unique<ComposeTable>(this))
{
}

ComposeScreen::~ComposeScreen()
{
    // The table is a member, so it is gone before the child widgets that call it are; they
    // must not reach it while they are taken down.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_addimage) {
        m_addimage->setDelegate(nullptr);
    }
}

QString ComposeScreen::nowText()
{
    return Tools::formatDateToNSStringFromNSDate(Clock::now());
}

void ComposeScreen::setDelegate(ComposeScreenDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void ComposeScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setRightItemTitle(QStringLiteral("完成"));
    static const QStringList titles{QStringLiteral("发布活动"), QStringLiteral("布置作业"),
                                    QStringLiteral("发布通知")};
    setTitle(titles.value(m_controllerType));
    m_filterArrays = {QStringLiteral("选择班级"),
                      m_controllerType == 1 ? QStringLiteral("请选择科目")
                                            : QStringLiteral("选择通知对象"),
                      QStringLiteral("预计发布时间")};
    m_kit = new ListScreenKit(this, m_table.get(), m_table.get());
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    ComposeTable::registerCells(m_tableView);
    if (m_publishType == 1) {
        m_modify = 0;
    }
    m_blockSuccess = 0;
    setUpWriteFlow();
    if (m_publishType != 0) {
        preloadForEditing();
    }
    m_tableView->reloadData();
}

QLineEdit* ComposeScreen::titleField() const
{
    return m_headerView ? m_headerView->titleTextField() : nullptr;
}

QTextEdit* ComposeScreen::contextView() const
{
    return m_headerView ? m_headerView->contextTextView() : nullptr;
}

void ComposeScreen::reload()
{
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void ComposeScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == backBtnItem()) {
        // A press that waits for an earlier write to the same post is dropped only when the
        // teacher really leaves: "取消" keeps it waiting, and its outcome is told here.
        PublishLeaveQuestion::askAboutForm(
            this, m_flow, [this] { return mayBeOnService(); },
            [this] {
                m_flow->abandon();
                SelectionMarks::recoverInitialState();
                dismiss();
            });
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
    if (sender && sender == rightBtnItem()) {
        press();
    }
}

void ComposeScreen::press()
{
    if (m_controllerType != 1) {
        m_flow->submit();
        return;
    }
    // A homework for "全部年级" goes out to the teacher's classes by id. A press made before they
    // have loaded waits for them: the write it makes is then known, and taken whole, as it is
    // pressed.
    AllClassesText::whenIdsAtHand(m_chooseGradeId, this, [this] { m_flow->submit(); });
}

void ComposeScreen::setUpWriteFlow()
{
    m_flow = new WriteFlow(this);
    m_flow
        ->check([this] {
            // No time chosen: the post goes out at the press, each press at its own moment.
            if (m_saveDateString.isNull() || m_publishedNow) {
                m_saveDateString = nowText();
                m_publishedNow = true;
            }
            return teacherChoiceProblem();
        })
        .sensitiveText([this] { return m_saveInputTitle; },
                       [this](const QString& title) {
                           m_saveInputTitle = title;
                           reload();
                       })
        .sensitiveText([this] { return m_saveInputContext; },
                       [this](const QString& content) {
                           m_saveInputContext = content.left(kContentLimit);
                           reload();
                       })
        // Classes, subjects, recipients, time and pictures changed after a lost answer keep the
        // form open when that answer lands late, as written text does.
        .formState([this] {
            return QStringList{
                m_chooseGradeId, m_filterArrays.join(QLatin1Char(',')), m_saveChooseCustomGroups,
                // Published now, its moment is the press's, not the form's.
                m_publishedNow ? QString() : m_saveDateString, QString::number(m_getterType),
                m_saveNeedPushMessage ? QStringLiteral("1") : QString(),
                m_addimage ? m_addimage->pictureChoice() : QString()}
                .join(QLatin1Char('\n'));
        })
        .pictures([this] {
            // A kind that cannot send yet uploads nothing either.
            return canSend() ? m_saveChooseImages : QList<QImage>();
        })
        .write([this](const UploadedPictures& pictures, WriteBlock done) {
            writeDraft(pictures, std::move(done));
        })
        .onSending([this] {
            if (!canSend()) {
                LPLOG(lcCompose) << ComposeKinds::nameOf(m_controllerType)
                                 << " 发布尚未接入，未发送: " << m_saveInputTitle;
            }
        })
        // An activity the service refused is told with "确定", for the teacher to read before
        // trying again; the homework and notice builders' words close by themselves.
        .refusalNotice(m_controllerType == 0 ? WriteFlow::Notice::Alert
                                             : WriteFlow::Notice::DismissItself)
        // A post the look-up found after a lost answer ends here too, as one that was answered.
        .onDone([this](const WriteResult&) { published(); })
        .onRefused([this](const WriteResult& result) {
            // A refusal with the service's own words has been told; a bare one gets the
            // screen's. Either way everything stays for another try.
            if (result.message.isEmpty() && canSend()) {
                sendFailed();
            }
        })
        // A post whose answer was lost is told as of unknown outcome by the flow, once: a change
        // may have been made, and the activity list loads what the service holds.
        .onUncertain([this](const WriteResult&) {
            if (m_publishType == 0 && canSend()) {
                tellNewActivity();
            }
        })
        // A change goes after any earlier write to the same post that the service may still
        // take, from this screen or one left since: taken last, the older text would stay.
        .writesTo([this] {
            return m_publishType == 1 ? WriteSubject::of(ComposeKinds::nameOf(m_controllerType),
                                                         QString::number(m_mes_id))
                                      : QString();
        });
    if (const ComposeKinds::Record record =
            ComposeKinds::record(ComposeKinds::nameOf(m_controllerType))) {
        // The post is what the service is asked to hold, in the terms the kind's other
        // publisher gives the same post: one post, whichever screen asks.
        m_flow->recordFrom([this, record] { return record(draft({})); });
    }
    if (m_publishType == 0 && canSend()) {
        // A new post sent twice is two posts: after a lost answer the kind's list is asked
        // first where it can be, else the teacher decides.
        const QString kind = ComposeKinds::nameOf(m_controllerType);
        if (const ComposeKinds::Find find = ComposeKinds::find(kind)) {
            m_flow->createsRecord(
                [this, find](std::function<void(WriteFlow::Found)> answer) {
                    find(this, draft({}), m_flow->lookUpSince(), std::move(answer));
                },
                ComposeKinds::foundMessage(kind));
        } else {
            m_flow->createsRecord();
        }
        // Written on after a lost answer that then lands, the form becomes the editor of the
        // post the earlier press made, where its kind can tell which that is: its next press
        // changes that post rather than making a second. Else a press that waited asks.
        if (const ComposeKinds::MadeId madeId = ComposeKinds::madeId(kind)) {
            m_flow->whenMadeUnderChange(
                WriteFlow::MadeUnderChange::Editor,
                [this, madeId](const WriteResult& made, std::function<void(bool)> done) {
                    madeId(this, made, m_flow->lookUpSince(), [this, done](const QString& id) {
                        if (id.toInt() <= 0) {
                            done(false);
                            return;
                        }
                        m_publishType = 1;
                        m_mes_id = id.toInt();
                        m_madeHere = true;
                        done(true);
                    });
                });
        } else {
            m_flow->whenMadeUnderChange(WriteFlow::MadeUnderChange::Ask);
        }
    }
    WriteFlowBinding::bind(m_flow, this, {}, {}, WriteFlowBinding::Back::Asks);
}

void ComposeScreen::writeDraft(const UploadedPictures& pictures, WriteBlock done)
{
    const ComposeKinds::Write write = ComposeKinds::write(ComposeKinds::nameOf(m_controllerType));
    if (!canSend()) {
        // Nothing leaves the device: the entries stay, and nothing is said.
        done(WriteResult::refused());
        return;
    }
    const ComposeDraft d = draft(pictures);
    if (d.publishedNow) {
        // Its moment is the send's, not what the teacher asked for.
        RequestCapture::madeAnew(QStringLiteral("plan_time"));
    }
    write(this, d, std::move(done));
}

ComposeDraft ComposeScreen::draft(const UploadedPictures& pictures) const
{
    ComposeDraft d;
    d.modify = m_publishType == 1;
    d.id = m_mes_id != 0 ? QString::number(m_mes_id) : QString();
    d.title = m_saveInputTitle;
    d.text = m_saveInputContext;
    d.classIds = m_chooseGradeId;
    d.groupIds = m_saveChooseCustomGroups;
    d.getterType = m_getterType;
    d.sms = m_saveNeedPushMessage;
    d.planTime = m_saveDateString;
    d.publishedNow = m_publishedNow;
    d.pictures = pictures;
    d.allClassesChosen = choosesEveryClass();
    return d;
}

bool ComposeScreen::mayBeOnService() const
{
    // A late answer that came tells what is known; only one still missing leaves it open.
    return m_flow && (m_flow->isUnsettled() || m_flow->isLastOutcomeUnknown());
}

bool ComposeScreen::canSend() const
{
    return (m_publishType == 0 || m_publishType == 1) &&
           ComposeKinds::write(ComposeKinds::nameOf(m_controllerType));
}

void ComposeScreen::tellNewActivity()
{
    if (m_controllerType == 0 && (m_publishType == 0 || m_madeHere)) {
        NotificationCenter::defaultCenter().postNotification(publishSuccessNotification());
    }
}

void ComposeScreen::published()
{
    tellNewActivity();
    if (m_controllerType == 0) {
        // The classes ticked went with the activity: the next activity form's chooser, which
        // shows the shared lists' marks, starts with none ticked. A form left by back clears
        // them the same way.
        SelectionMarks::recoverInitialState();
    }
    dismiss();
    if (m_delegate && (!m_delegateIsObject || m_delegateObject)) {
        m_delegate->PublishViewController_didFinish(this);
    }
}

void ComposeScreen::sendFailed()
{
    // Everything typed and chosen stays; the teacher may try again.
    AlertPresenter::shareInstance().showMessageAutoDismiss(QStringLiteral("网络错误，操作失败"),
                                                           {});
}

void ComposeScreen::setBackEnabled(bool enabled)
{
    if (backBtnItem()) {
        backBtnItem()->setEnabled(enabled);
    }
}

bool ComposeScreen::choosesEveryClass() const
{
    QStringList teacherIds = m_teacherPermissionAllGrade;
    if (teacherIds.isEmpty()) {
        for (const auto& c : TeacherSharedSelections::shareInstance().persionInGrade().value_or(
                 TeacherSharedSelections::ClassList())) {
            teacherIds.append(c->class_id());
        }
    }
    return ClassIdText::coversAll(ClassIdText::ids(m_chooseGradeId), teacherIds);
}
