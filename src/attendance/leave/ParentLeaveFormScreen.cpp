#include "attendance/leave/ParentLeaveFormScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveNoteText.h"
#include "common/Tools.h"
#include "platform/Clock.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "write/FreshRead.h"
#include "write/PressJournal.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QPointer>

ParentLeaveFormScreen::ParentLeaveFormScreen(QWidget* parent) : LeaveFormScreen(parent)
{
    setObjectName(QStringLiteral("WriteAskForLeaveBarController"));
}

void ParentLeaveFormScreen::viewDidLoad()
{
    LeaveFormScreen::viewDidLoad();
    setReason(QString());
    const QDateTime begin = Clock::now();
    // Read apart, so that an untouched form passes the order check and stops at the start.
    const QDateTime end = begin.addMSecs(1);
    setDates(begin, end);
    if (m_askForeLeaveType == 0) {
        setTimes(QStringLiteral("请选择开始时间"), QStringLiteral("请选择结束时间"));
    } else {
        fill(m_modelStatus.start_time, m_modelStatus.end_time, m_modelStatus.remark);
        m_flag = 1;
        // Filled from the list as the service reads now: a change of the last run that sent
        // just this has landed (and a newer one held back by it goes again now).
        writeFlow()->settleLastRun();
        // A change still to take effect is what the service will end holding, not what the
        // list read before it: the form shows it, and reads the note again once it has gone.
        const std::optional<Change> change = changeToTakeEffect();
        if (change) {
            fill(change->context.value(QStringLiteral("start_time")).toString(),
                 change->context.value(QStringLiteral("end_time")).toString(),
                 change->context.value(QStringLiteral("remark")).toString());
        }
        readAgainAfterWrites(change && change->lastRun);
    }
    setTitle(QStringLiteral("请假条"));
    setRightItemTitle(QStringLiteral("完成"));
    tableView()->reloadData();
}

void ParentLeaveFormScreen::fill(const QString& start, const QString& end, const QString& remark)
{
    const QString from = LeaveNoteText::minutes(start);
    const QString to = LeaveNoteText::minutes(end);
    setDates(Tools::formatLongDateWithoutSToNSDate(from + QStringLiteral(":00")),
             Tools::formatLongDateWithoutSToNSDate(to + QStringLiteral(":00")));
    setTimes(from, to);
    setReason(remark);
    m_filled = {from, to, remark};
}

bool ParentLeaveFormScreen::untouched() const
{
    return m_filled == QStringList{saveBeginTime(), saveEndTime(), reason()};
}

std::optional<ParentLeaveFormScreen::Change> ParentLeaveFormScreen::changeToTakeEffect() const
{
    const QString subject = noteSubject();
    const QString uid = BaseUser::shareInstance().resText();
    std::optional<PressJournal::Entry> newest;
    for (const PressJournal::Entry& entry : PressJournal::shared().entries()) {
        if (entry.subject == subject && entry.uid == uid &&
            (!newest || entry.order > newest->order)) {
            newest = entry;
        }
    }
    if (!newest || newest->kind != PressJournal::Kind::State ||
        newest->outcome == PressJournal::Entry::Outcome::Refused) {
        return std::nullopt;
    }
    // Of this run and still open, waiting for its turn, or marked to go again: it goes. One of
    // the last run that may still land is the newest the user pressed: shown, it is what the
    // service holds once it lands; should its bound pass with the note unchanged, the read
    // after it shows what the service kept.
    bool lastRun = false;
    for (const PressJournal::Entry& entry : PressJournal::shared().lastRunEntries(subject)) {
        lastRun = lastRun || entry.order == newest->order;
    }
    const bool goes = newest->again || newest->sent == 0 || lastRun ||
                      (newest->outcome == PressJournal::Entry::Outcome::Open &&
                       WriteExchanges::openTo(subject).isOpen());
    if (!goes) {
        return std::nullopt;
    }
    for (const QVariantMap& params : newest->requests) {
        const QVariantMap context = params.value(QStringLiteral("context")).toMap();
        if (params.value(QStringLiteral("command")).toInt() == 16 &&
            params.value(QStringLiteral("command2")).toInt() == 3 &&
            context.value(QStringLiteral("type")).toInt() == 1) {
            return Change{context, lastRun};
        }
    }
    return std::nullopt;
}

void ParentLeaveFormScreen::readAgainAfterWrites(bool lastRunShown)
{
    QPointer<ParentLeaveFormScreen> self(this);
    const QString subject = noteSubject();
    FreshRead::ask(this, subject, [self](FreshRead::Answer answer) {
        if (!self) {
            return;
        }
        if (!answer.isAgain()) {
            // The form is filled already, from the list: that read stands for the first.
            answer.take();
            return;
        }
        self->readNote(answer);
    });
    if (!lastRunShown) {
        return;
    }
    // No write of this run hears the last run's change: once it can land no more (its bound
    // passed, or a read showed it landed), the note is read as for an ended write.
    WriteExchanges::lastRunTo(subject).whenEnded(this, [self, subject] {
        if (self) {
            FreshRead::ask(self, subject, [self](FreshRead::Answer answer) {
                if (self) {
                    self->readNote(answer);
                }
            });
        }
    });
}

void ParentLeaveFormScreen::readNote(const FreshRead::Answer& answer)
{
    QPointer<ParentLeaveFormScreen> self(this);
    const qint32 id = m_modelStatus.id;
    AttendanceRequests::requestLeaveDetail(
        this, id,
        [self, answer, id](const Result<LeaveNoteModel>& read) {
            if (!self || !answer.take() || !read.value || read.value->id != id) {
                return;
            }
            // What the user changed meanwhile, or pressed, is theirs: it stays.
            if (!self->untouched() || self->writeFlow()->isInFlight()) {
                return;
            }
            self->m_modelStatus = *read.value;
            self->fill(read.value->start_time, read.value->end_time, read.value->remark);
            self->writeFlow()->settleLastRun();
            self->tableView()->reloadData();
        },
        true);
}

QString ParentLeaveFormScreen::nameRowText() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QString name = identity ? identity->real_name_child() : QString();
    return name.isEmpty() ? QStringLiteral("孩子的姓名") : name;
}

void ParentLeaveFormScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender == rightBtnItem()) {
        submit();
        return;
    }
    LeaveFormScreen::navBarButtonItemAction(sender);
}

QString ParentLeaveFormScreen::formProblem() const
{
    const QDateTime begin = beginDate().value_or(QDateTime());
    const QDateTime end = endDate().value_or(QDateTime());
    if (!(end > begin)) {
        return QStringLiteral("假条结束时间不能在假条开始时间之前 请重新选择时间");
    }
    return {};
}

QVariantMap ParentLeaveFormScreen::noteFields() const
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool parent = identity && identity->user_type().toInt() == 1;
    return {{QStringLiteral("uid_student"), parent ? identity->uid_child().toInt() : 0},
            {QStringLiteral("class_id"), parent ? identity->class_id().toInt() : 0},
            {QStringLiteral("status"), 0},
            {QStringLiteral("uid_auditing"), 0},
            {QStringLiteral("id"), m_flag == 1 ? m_modelStatus.id : 1},
            {QStringLiteral("type"), m_flag == 1 ? 1 : 0}};
}

LeaveWriteRequests::Note ParentLeaveFormScreen::noteKind() const
{
    return m_askForeLeaveType == 0 ? LeaveWriteRequests::Note::ParentNew
                                   : LeaveWriteRequests::Note::ParentChange;
}

QString ParentLeaveFormScreen::noteSubject() const
{
    // The note's change and its delete from the list write to one thing.
    return m_askForeLeaveType == 0
               ? QString()
               : WriteSubject::of(QStringLiteral("leave"), QString::number(m_modelStatus.id));
}

void ParentLeaveFormScreen::editNote(const LeaveNoteModel& made)
{
    // The form goes on as a form opened on that note would.
    m_modelStatus = made;
    m_askForeLeaveType = 1;
    m_flag = 1;
}
