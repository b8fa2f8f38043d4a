/*
 * Connects the notice kind to ComposeKinds, the journal's read-back to ReadBacks and four screens
 * to Storyboard. Registering sends and loads nothing: the lambdas are stored, keep no state of
 * their own, and translate between ComposeDraft and NoticeRequests when called. ComposeScreen
 * looks up the hooks by kind name while its view loads, so registerComposeScenes() has to run
 * before a compose screen is opened. Without a write hook its canSend() is false, and a press
 * uploads and sends nothing.
 */
#include "messages/ComposeScenes.h"

#include "messages/ComposeClassChooserScreen.h"
#include "messages/ComposeKinds.h"
#include "messages/ComposeScreen.h"
#include "messages/NoticePublishScreen.h"
#include "messages/NoticeRequests.h"
#include "messages/SubjectChooserScreen.h"
#include "platform/Storyboard.h"
#include "write/ReadBacks.h"

namespace
{

// The notice kind is this folder's own; the activity kind is loaded and sent by the activity
// feature once it registers.
void registerComposeKinds()
{
    ComposeKinds::setLoad(QStringLiteral("notice"),
                          [](QObject* owner, const QString& id, ComposeKinds::Loaded loaded) {
                              NoticeRequests::notification_networkWithEdit(
                                  owner, id, [loaded](bool ok, const NotificationDetailsModel& m) {
                                      if (!ok) {
                                          loaded(false, {});
                                          // Without this return a failed read would call loaded a
                                          // second time, with ok true and the failed read's
                                          // fields.
                                          return;
                                      }
                                      // The values are copied into the map, so the receiver does
                                      // not depend on m, which is only a reference lent to this
                                      // callback.
                                      loaded(true, {{QStringLiteral("obj_type"), m.obj_type},
                                                    {QStringLiteral("class_ids"), m.class_ids},
                                                    {QStringLiteral("group_ids"), m.group_ids},
                                                    {QStringLiteral("title"), m.title},
                                                    {QStringLiteral("context"), m.context},
                                                    {QStringLiteral("mes"), m.mes},
                                                    {QStringLiteral("mes_pic"), m.mes_pic},
                                                    {QStringLiteral("plan_time"), m.plan_time}});
                                  });
                          });
    // The id goes out only with a change; a new notice passes an empty one even if the draft
    // carries an id. getterType is narrowed to a flag: 0 gives false, 1 gives true.
    ComposeKinds::setWrite(QStringLiteral("notice"), [](QObject* owner, const ComposeDraft& d,
                                                        WriteBlock done) {
        // Without the request layer's failure alert: the compose screen tells every outcome.
        NoticeRequests::notification_networkByPublishWith_isModifyNotification(
            owner, d.modify, d.modify ? d.id : QString(), d.text, d.classIds, d.groupIds, d.sms,
            d.planTime, d.pictures.urlText(), d.getterType != 0, d.title, std::move(done), false);
    });
    // A new notice is among the teacher's own notices under its title, text and time.
    ComposeKinds::setFind(
        QStringLiteral("notice"),
        [](QObject* owner, const ComposeDraft& d, const QDateTime& since,
           std::function<void(WriteFlow::Found)> answer) {
            // For a notice published now, planTime is merely the moment of the press, so the
            // search is told which sort of time it is given.
            NoticeRequests::findOwnNotice(owner, d.title, d.text, d.planTime,
                                          d.publishedNow ? RecordSearch::Planned::Now
                                                         : RecordSearch::Planned::Chosen,
                                          since, std::move(answer));
        },
        QStringLiteral("发布成功"));
    // With this hook set, a new notice's form can become the editor of the notice an earlier press
    // made. ComposeScreen takes an id that does not parse to a positive number as not found.
    ComposeKinds::setMadeId(QStringLiteral("notice"), &NoticeRequests::findMade);
    // The same new notice from this screen and from the older notice publisher is one notice.
    ComposeKinds::setRecord(QStringLiteral("notice"), [](const ComposeDraft& d) {
        // These arguments mirror the write hook's and must change along with it, or the record
        // would describe a different post from the one sent. ComposeScreen builds this draft
        // without uploaded pictures. The last flag is true only when the time is not just the
        // press's own moment.
        return NoticeRequests::recordOf(
            NoticeRequests::publishContext(d.modify, d.modify ? d.id : QString(), d.text,
                                           d.classIds, d.groupIds, d.sms, d.planTime,
                                           d.pictures.urlText(), d.getterType != 0, d.title),
            !d.publishedNow);
    });
}

// A notice's change ("notice:<id>", from either publisher) is read back by the journal: what a
// change asked (10/5) against what the notice's read (10/3) shows.
void registerNoticeReadBack()
{
    ReadBacks::add(
        {QStringLiteral("notice:*"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             const std::optional<QVariantMap> change = ReadBacks::lastContext(requests, 10, 5);
             // With no 10/5 context among the requests the answer is a null string, so there is no
             // change to compare.
             return change ? NoticeRequests::heldOf(*change) : QString();
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             // value(1) gives an empty id when the subject has no second part, where at(1) would
             // be out of range. What readHeld answers is compared with heldOf's text, so both must
             // render a notice the same way.
             NoticeRequests::readHeld(parts.value(1), std::move(answer));
         }});
}

} // namespace

void registerComposeScenes()
{
    registerComposeKinds();
    registerNoticeReadBack();
    // Each factory builds a new screen without a parent on every call and keeps no pointer to it,
    // so no draft carries over from one opening to the next.
    Storyboard::registerScene(ComposeScreen::storyboardName(), ComposeScreen::identifier(),
                              [] { return new ComposeScreen(); });
    Storyboard::registerScene(ComposeClassChooserScreen::storyboardName(),
                              ComposeClassChooserScreen::identifier(),
                              [] { return new ComposeClassChooserScreen(); });
    Storyboard::registerScene(SubjectChooserScreen::storyboardName(),
                              SubjectChooserScreen::identifier(),
                              [] { return new SubjectChooserScreen(); });
    Storyboard::registerScene(NoticePublishScreen::storyboardName(),
                              NoticePublishScreen::identifier(),
                              [] { return new NoticePublishScreen(); });
}
