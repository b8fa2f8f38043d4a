/*
 * Sends the requests of the terminal, child and card screens and turns their replies into typed
 * answers. Reads pass through listUnder, which takes one list out of the reply; writes pass
 * through write(), where a judge specific to the request turns the reply into a WriteResult. The
 * find functions repeat a read to tell whether a child or binding is now listed. The last part
 * registers read-backs, which reduce a sent write and a later read to the same text form so that
 * the two can be compared. The signed-in identity is fetched anew for each request that depends on
 * it.
 */
#include "terminal/net/TerminalRequests.h"

#include "net/Connector.h"
#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalWriteJudge.h"
#include "write/PressJournal.h"
#include "write/ReadBacks.h"
#include "write/WriteSubject.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace
{
// The pointer can be null, so the functions below test it before reading from it.
std::shared_ptr<UserIdentity> identity()
{
    return BaseUser::shareInstance().userIdentity();
}

qint64 userType()
{
    const auto current = identity();
    // Without an identity the type is -1, which is neither 0 (teacher) nor 1 (parent), so
    // currentIsTeacher() and currentIsParent() are both false.
    return current ? current->user_type().toLongLong() : -1;
}

QVariant uid()
{
    const auto current = identity();
    return current ? QVariant(current->uid()) : QVariant();
}

// Quietly: without the progress overlay, for a load the list shows under its own header.
void send(QObject* owner, int group, int operation, const QVariantMap& context, ReplyBlock block,
          bool quietly = false)
{
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(owner, Request::make(group, operation, context), options, std::move(block));
}

void write(QObject* owner, int group, int operation, const QVariantMap& context, WriteBlock block,
           std::function<WriteResult(const Reply&)> judge)
{
    // The judge and the block move into the reply handler because they are needed after this
    // function has returned. The judge runs first, so the caller's block receives a finished
    // result and never the raw reply.
    send(owner, group, operation, context,
         [block = std::move(block), judge = std::move(judge)](const Reply& reply) {
             block(judge(reply));
         });
}

template <class M> ReplyBlock listUnder(ResultBlock<QList<M>> block, const QString& key)
{
    return [block = std::move(block), key](const Reply& reply) {
        const QVariantMap context = reply.context().toMap();
        Result<QList<M>> result{std::nullopt, reply.error};
        // A missing key leaves the value unset, whereas a key that holds null or another non-array
        // gives an empty list. So a reply of {"careSelResult": null} reads as no children, and a
        // reply without that key as no answer. The reply's error is passed on in both cases.
        if (context.contains(key)) {
            result.value = M::listFromReply(context.value(key)).value_or(QList<M>());
        }
        block(result);
    };
}

// The chooser's class id as the text it gave, or the number 0 when none was chosen.
QVariant classIdOrZero(const QString& classID)
{
    return classID.isEmpty() ? QVariant(0) : QVariant(classID);
}

// The cared-for children's read (7/43) of the class chosen, or of the identity's own children.
QVariantMap caredChildrenContext(const QString& classID)
{
    const auto current = identity();
    QVariantMap context;
    if (current) {
        context.insert(QStringLiteral("school_id"), current->school_id());
        context.insert(QStringLiteral("uid"), current->uid());
    }
    // Without an identity, school_id and uid are left out, but class_id and user_type still go.
    context.insert(QStringLiteral("class_id"), classIdOrZero(classID));
    // A parent always asks as a parent; others ask for a class only when one was chosen.
    const int type = TerminalRequests::currentIsParent() ? 1 : (classID.isEmpty() ? 1 : 0);
    // This is the kind of query, not the identity's own type: a teacher (type 0) who chose no
    // class sends 1 with class_id 0, and with class "12" sends 0 with class_id "12". A parent who
    // passes "12" still sends 1.
    context.insert(QStringLiteral("user_type"), type);
    return context;
}

// The cards' read (3/21): those of a parent's child.
QVariantMap cardListContext()
{
    const auto current = identity();
    const bool parent = TerminalRequests::currentIsParent() && current;
    // Anyone who is not a parent asks with uid 0. The test of the pointer comes before uid_child()
    // is read from it.
    return {{QStringLiteral("uid"), parent ? current->uid_child() : QVariant(0)}};
}

// The service's refusals of a binding, by result code.
QString bindingRefusal(qint64 code)
{
    // Code 0 means success and is handled by the caller before this is reached. Any code outside 1
    // to 8, negative ones included, gives an empty text, so the refusal then carries no reason of
    // its own.
    switch (code) {
    case 1:
        return QStringLiteral("已经存在该电话的绑定");
    case 2:
        return QStringLiteral("已经存在该IMEI的绑定");
    case 3:
        return QStringLiteral("已经存在RFID的绑定");
    case 4:
        return QStringLiteral("填写的信息不匹配");
    case 5:
        return QStringLiteral("该终端已被绑定");
    case 6:
        return QStringLiteral("绑定失败");
    case 7:
        return QStringLiteral("终端不存在或未出库");
    case 8:
        return QStringLiteral(" 终端不在当前销售区域");
    default:
        return {};
    }
}
} // namespace

bool TerminalRequests::currentIsTeacher()
{
    return userType() == 0;
}

bool TerminalRequests::currentIsParent()
{
    return userType() == 1;
}

void TerminalRequests::terminalList(QObject* owner, const QString& classID,
                                    ResultBlock<QList<MyTerminalModel>> block, bool quietly)
{
    const auto current = identity();
    QVariantMap context;
    if (current) {
        context.insert(QStringLiteral("school_id"), current->school_id());
        context.insert(QStringLiteral("uid"), current->uid());
        context.insert(QStringLiteral("user_type"), current->user_type());
    }
    // Only a teacher's classID is used; for others the argument is ignored and 0 goes out. A
    // teacher's empty classID goes as an empty text, not as the 0 that classIdOrZero would give.
    context.insert(QStringLiteral("class_id"),
                   currentIsTeacher() ? QVariant(classID) : QVariant(0));
    send(owner, 7, 45, context,
         listUnder<MyTerminalModel>(std::move(block), QStringLiteral("allTerminalSelResult")),
         quietly);
}

void TerminalRequests::bindListedTerminal(QObject* owner, const QString& imei,
                                          const QString& uidChild, WriteBlock block)
{
    // The terminal is named by its imei alone, without the password and number that
    // bindTerminalToChild sends with 7/39.
    write(owner, 7, 40,
          {{QStringLiteral("uid"), uid()},
           {QStringLiteral("uid_child"), uidChild},
           {QStringLiteral("imei"), imei},
           {QStringLiteral("is_default"), 1}},
          std::move(block), [](const Reply& reply) {
              const QString failed = QStringLiteral("绑定失败");
              return TerminalWriteJudge::bare(
                  reply, TerminalWriteJudge::doneFor({0}, QStringLiteral("绑定成功"), failed),
                  failed);
          });
}

void TerminalRequests::unbindTerminal(QObject* owner, const QString& imei, WriteBlock block)
{
    write(owner, 7, 41, {{QStringLiteral("imei"), imei}}, std::move(block), [](const Reply& reply) {
        return TerminalWriteJudge::bare(
            reply, TerminalWriteJudge::doneFor({0}, QStringLiteral("解除绑定成功")));
    });
}

void TerminalRequests::deleteTerminal(QObject* owner, const QString& imei, WriteBlock block,
                                      const QString& unreadableMessage)
{
    // The 3/20 and 3/23 writes are judged by res with 1 as the success code, the 7/x writes by
    // bare, mostly with 0. A judge copied from one group to the other would look for the wrong
    // code. The message is captured by value because the reply arrives after the caller's string
    // may be gone.
    write(owner, 3, 23, {{QStringLiteral("imei"), imei}}, std::move(block),
          [unreadableMessage](const Reply& reply) {
              // The two screens that delete a terminal word its failure differently.
              return TerminalWriteJudge::res(reply, TerminalWriteJudge::doneFor({1}), {},
                                             unreadableMessage);
          });
}

void TerminalRequests::caredChildren(QObject* owner, const QString& classID,
                                     ResultBlock<QList<CaredChildModel>> block, bool quietly)
{
    send(owner, 7, 43, caredChildrenContext(classID),
         listUnder<CaredChildModel>(std::move(block), QStringLiteral("careSelResult")), quietly);
}

void TerminalRequests::deleteCaredChild(QObject* owner, const QString& uidChild, WriteBlock block)
{
    write(owner, 7, 46, {{QStringLiteral("uid"), uid()}, {QStringLiteral("uid_child"), uidChild}},
          std::move(block), [](const Reply& reply) {
              // The codes are spelled out here because -2 has a reason of its own to show, apart
              // from the general failure of -1. Other codes are refused without a text, and
              // success brings no message either.
              return TerminalWriteJudge::bare(reply, [](qint64 code) {
                  switch (code) {
                  case 0:
                      return WriteResult::done(QString());
                  case -1:
                      return WriteResult::refused(QStringLiteral("删除失败"));
                  case -2:
                      return WriteResult::refused(QStringLiteral("有家校身份的学生不允许删除"));
                  default:
                      return WriteResult::refused();
                  }
              });
          });
}

void TerminalRequests::bindTerminalToChild(QObject* owner, const MyTerminalModel& terminal,
                                           const CaredChildModel& child, WriteBlock block)
{
    // The name sent is the child's real_name, not the terminal's name. The psw goes out as the
    // model holds it, so the caller must have filled it in; no default is put in here.
    write(owner, 7, 39,
          {{QStringLiteral("uid_child"), child.uid_child},
           {QStringLiteral("psw"), terminal.psw},
           {QStringLiteral("uid"), uid()},
           {QStringLiteral("imei"), terminal.imei},
           {QStringLiteral("name"), child.real_name},
           {QStringLiteral("tel"), terminal.tel},
           {QStringLiteral("type"), 0},
           {QStringLiteral("is_default"), 1}},
          std::move(block), [](const Reply& reply) {
              // Code 0 is done without a message. Code 5, for example, is refused with the text
              // for a terminal already bound, while 9 is refused with an empty text.
              return TerminalWriteJudge::bare(reply, [](qint64 code) {
                  return code == 0 ? WriteResult::done(QString())
                                   : WriteResult::refused(bindingRefusal(code));
              });
          });
}

void TerminalRequests::addCaredChild(QObject* owner, const QString& name, qint64 birth, int gender,
                                     WriteBlock block)
{
    // The child has no id yet, so uid_child goes as 0.
    write(owner, 7, 38,
          {{QStringLiteral("uid"), uid()},
           {QStringLiteral("uid_child"), 0},
           {QStringLiteral("child_name"), name},
           {QStringLiteral("birth"), birth},
           {QStringLiteral("gender"), gender},
           {QStringLiteral("pwd"), Connector::MD5Encode(TerminalConstants::initialChildPassword())},
           {QStringLiteral("short_abc"), QStringLiteral("")}},
          std::move(block), [](const Reply& reply) {
              // Success is a positive code here, unlike the 0 of the other 7/x writes: 57 counts
              // as added, while 0 and -1 are refused.
              return TerminalWriteJudge::bare(reply, [](qint64 code) {
                  return code > 0 ? WriteResult::done(QStringLiteral("添加成功!"))
                                  : WriteResult::refused();
              });
          });
}

void TerminalRequests::findCaredChild(QObject* owner, const QString& name, qint64 birth, int gender,
                                      std::function<void(WriteFlow::Found found)> answer)
{
    // The new child's id is not known to the caller, so it is searched by name, birthday and sex.
    // The empty class id asks for the identity's own children.
    caredChildren(owner, QString(),
                  [name, birth, gender, answer](const Result<QList<CaredChildModel>>& children) {
                      // A failed read says nothing about whether the child was added, so it must
                      // not be answered with No, which would claim that the child is absent.
                      if (children.failed()) {
                          answer(WriteFlow::Found::Unknown);
                          return;
                      }
                      for (const CaredChildModel& child :
                           children.value.value_or(QList<CaredChildModel>())) {
                          // The birthday is compared as a number, so the text "20150307" equals
                          // 20150307. Sex is compared only as male or not: a gender of 0 matches
                          // "0", an empty text or anything else but "1".
                          if (child.real_name == name && child.birth.toLongLong() == birth &&
                              (child.gender == QLatin1String("1")) == (gender == 1)) {
                              answer(WriteFlow::Found::Yes);
                              return;
                          }
                      }
                      answer(WriteFlow::Found::No);
                  });
}

void TerminalRequests::findBinding(QObject* owner, const QString& classID, const QString& imei,
                                   const QString& uidChild,
                                   std::function<void(WriteFlow::Found found)> answer)
{
    // classID matters only for a teacher, whose terminal list is read per class; it should be the
    // class in which the binding is expected to show.
    terminalList(owner, classID,
                 [imei, uidChild, answer](const Result<QList<MyTerminalModel>>& terminals) {
                     // As in findCaredChild, No is reserved for a read that succeeded without a
                     // match.
                     if (terminals.failed()) {
                         answer(WriteFlow::Found::Unknown);
                         return;
                     }
                     for (const MyTerminalModel& terminal :
                          terminals.value.value_or(QList<MyTerminalModel>())) {
                         // Both values must match in one row. A terminal that is listed but bound
                         // to another child does not count, and the search goes on to a final No.
                         if (terminal.imei == imei && terminal.bind_child_uid == uidChild) {
                             answer(WriteFlow::Found::Yes);
                             return;
                         }
                     }
                     answer(WriteFlow::Found::No);
                 });
}

void TerminalRequests::changeChildMaterial(QObject* owner, const CaredChildModel& child,
                                           qint64 birth, int gender, WriteBlock block)
{
    // Birthday and sex come from the arguments, while child supplies only the id and the name; the
    // old values in child are not sent.
    write(owner, 7, 42,
          {{QStringLiteral("uid_child"), child.uid_child},
           {QStringLiteral("birth"), birth},
           {QStringLiteral("gender"), gender},
           {QStringLiteral("real_name"), child.real_name}},
          std::move(block), [](const Reply& reply) {
              const QString failed = QStringLiteral("修改失败");
              // Without a context there is no code to look at, so bare is called with an empty
              // judge. Only the message is replaced afterwards; what kind of result it is remains
              // as bare decided.
              if (!reply.reply || !reply.reply->contains(QStringLiteral("context"))) {
                  WriteResult result = TerminalWriteJudge::bare(reply, {});
                  result.message = failed;
                  return result;
              }
              return TerminalWriteJudge::bare(
                  reply, TerminalWriteJudge::doneFor({0}, QStringLiteral("修改成功"), failed));
          });
}

void TerminalRequests::cardList(QObject* owner, ResultBlock<QList<MyTerminalModel>> block)
{
    send(owner, 3, 21, cardListContext(),
         listUnder<MyTerminalModel>(std::move(block), QStringLiteral("iMEIInfoResult")));
}

void TerminalRequests::currentAddress(QObject* owner, const QString& imei,
                                      ResultBlock<QString> block)
{
    send(owner, 15, 6, {{QStringLiteral("IMEI"), imei}},
         [block = std::move(block)](const Reply& reply) {
             // The answer is a single dictionary and not a list, which is why listUnder is not
             // used here.
             const QVariant position =
                 reply.context().toMap().value(QStringLiteral("getCurrentPosByIMEIEntityResult"));
             Result<QString> result{std::nullopt, reply.error};
             // If the position is not a dictionary, the value stays unset. A dictionary without
             // "addr" gives an empty address, so callers can tell an unknown address from a
             // missing answer.
             if (position.typeId() == QMetaType::QVariantMap) {
                 result.value = position.toMap().value(QStringLiteral("addr")).toString();
             }
             block(result);
         });
}

void TerminalRequests::editCard(QObject* owner, const QString& imei, int type, const QString& name,
                                const QString& tel, WriteBlock block)
{
    // The card read-back at the end takes imei, type, name and tel out of this request by these
    // same keys, so a key changed here has to be changed in cardParts and in that read-back too.
    write(owner, 3, 20,
          {{QStringLiteral("imei"), imei},
           {QStringLiteral("type"), type},
           {QStringLiteral("name"), name},
           {QStringLiteral("tel"), tel}},
          std::move(block), [](const Reply& reply) {
              const QString failed = QStringLiteral("保存修改失败!");
              return TerminalWriteJudge::res(
                  reply, TerminalWriteJudge::doneFor({1}, QStringLiteral("保存修改成功!"), failed),
                  failed, failed);
          });
}

namespace
{
// A read of what a write set, for the press journal: nobody waits for it on a screen, so it
// shows no overlay and no alert; the rows of the list under key, or none when it failed.
template <class M>
void readRows(int command, int command2, const QVariantMap& context, const QString& key,
              std::function<void(const std::optional<QList<M>>& rows)> answer)
{
    RequestOptions options;
    options.useIndicator = false;
    options.useErrorAlertView = false;
    Request::send(nullptr, Request::make(command, command2, context), options,
                  listUnder<M>(
                      [answer = std::move(answer)](const Result<QList<M>>& result) {
                          // The rows can be absent without a failure as well, when the reply lacks
                          // the key; the callers treat both alike.
                          answer(result.failed() ? std::nullopt : result.value);
                      },
                      key));
}

// The context of the press's request of the pair, as it went; empty when it sent none.
QVariantMap sentContext(const QList<QVariantMap>& requests, int command, int command2)
{
    // The first request with this pair wins if the press sent several. A caller cannot tell a
    // request that was never sent from one that had an empty context.
    for (const QVariantMap& request : requests) {
        if (request.value(QStringLiteral("command")).toInt() == command &&
            request.value(QStringLiteral("command2")).toInt() == command2) {
            return request.value(QStringLiteral("context")).toMap();
        }
    }
    return {};
}

// What the service keeps, in one text a press and a read give alike (keys sorted).
QString stateText(const QVariantMap& state)
{
    // QJsonObject orders the keys, so the order of insertion does not matter, but the types do: 1
    // and "1" give different texts. Both sides must therefore convert their values to the same
    // type before they come here.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(state)).toJson(QJsonDocument::Compact));
}

// A child's birthday (yyyyMMdd, 0 none) and sex (1 male, 0 female), as 7/42 sets them and 7/43
// reads them; its name the profile sends as it got it, and changes no other way.
QString childState(qint64 birth, bool male)
{
    // A boy born on 7 March 2015 gives {"birth":20150307,"gender":1}. The press holds numbers and
    // the read holds texts, so passing both through this function is what makes them comparable.
    return stateText({{QStringLiteral("birth"), birth}, {QStringLiteral("gender"), male ? 1 : 0}});
}

// The parts of a card that a save of the older pages set: its name, its number or both (3/20's
// "type" 0, 1, 2; the part left alone goes as "0").
QVariantMap cardParts(const QVariantMap& context)
{
    // The -1 stands in for a missing type and matches no branch, so an empty context gives no
    // parts. A default of 0 would pass for a change of the name.
    const int type = context.value(QStringLiteral("type"), -1).toInt();
    QVariantMap parts;
    // With type 1, name "0" and tel "138", only {"tel":"138"} is kept; the "0" is a filler and
    // must not be compared with the card's real name.
    if (type == 0 || type == 2) {
        parts.insert(QStringLiteral("name"), context.value(QStringLiteral("name")).toString());
    }
    if (type == 1 || type == 2) {
        parts.insert(QStringLiteral("tel"), context.value(QStringLiteral("tel")).toString());
    }
    return parts;
}
} // namespace

void addTerminalPeopleReadBacks()
{
    // A child's profile: "caredchild:<uid_child>". A new child ("caredchild:new") makes a
    // record, and the read has nothing of it.
    ReadBacks::add(
        {QStringLiteral("caredchild:*"),
         [](const QStringList& parts, const QList<QVariantMap>& requests) {
             const QVariantMap context = sentContext(requests, 7, 42);
             // An empty text means that the press has no state to compare. This covers
             // "caredchild:new", whose press sends no 7/42, and a request that was about a
             // different child.
             if (context.isEmpty() ||
                 context.value(QStringLiteral("uid_child")).toString() != parts.value(1)) {
                 return QString();
             }
             return childState(context.value(QStringLiteral("birth")).toLongLong(),
                               context.value(QStringLiteral("gender")).toInt() == 1);
         },
         [](const QStringList& parts,
            std::function<void(const std::optional<QString>& held)> answer) {
             const QString uidChild = parts.value(1);
             // The read passes no class, so it covers the identity's own children; a child that is
             // not among them ends in the unknown answer below.
             readRows<CaredChildModel>(
                 7, 43, caredChildrenContext(QString()), QStringLiteral("careSelResult"),
                 [uidChild, answer](const std::optional<QList<CaredChildModel>>& children) {
                     // A failed read becomes an empty list here, so it falls through to the same
                     // final answer as a child that is not listed.
                     for (const CaredChildModel& child :
                          children.value_or(QList<CaredChildModel>())) {
                         if (child.uid_child == uidChild) {
                             answer(childState(child.birth.toLongLong(),
                                               child.gender == QLatin1String("1")));
                             return;
                         }
                     }
                     // Not listed (deleted, or the read failed): nothing can be told.
                     answer(std::nullopt);
                 });
         }});

    // A card's name and number saved on the older pages: "terminal:<imei>:card".
    ReadBacks::add(
        {QStringLiteral("terminal:*:card"),
         [](const QStringList& parts, const QList<QVariantMap>& requests) {
             const QVariantMap context = sentContext(requests, 3, 20);
             // If the press sent no 3/20, the context is empty and its imei does not match, so
             // this one test also covers the missing request.
             if (context.value(QStringLiteral("imei")).toString() != parts.value(1)) {
                 return QString();
             }
             const QVariantMap set = cardParts(context);
             // A type other than 0, 1 or 2 leaves no parts, and the empty text again says that
             // there is nothing to compare.
             return set.isEmpty() ? QString() : stateText(set);
         },
         [](const QStringList& parts,
            std::function<void(const std::optional<QString>& held)> answer) {
             const QString imei = parts.value(1);
             // This must come out as the same string the save was journalled under, since the loop
             // below compares whole subjects.
             const QString subject =
                 WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("card"));
             // A save sets the name, the number or both: the read tells the parts the newest
             // save set, the one it is held against.
             QStringList set;
             const QList<PressJournal::Entry> entries = PressJournal::shared().entries();
             // Going backwards takes the last matching entry of the journal. Entries of another
             // kind or with an empty asked text are passed over, because they do not tell which
             // parts were set.
             for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
                 if (it->subject == subject && it->kind == PressJournal::Kind::State &&
                     !it->asked.isEmpty()) {
                     // The asked text is JSON with one key for each part set, so {"tel":"138"}
                     // gives just "tel". The keys are taken before the read is sent and captured
                     // by value, so a save made while the read is under way does not change which
                     // parts this answer holds.
                     set = QJsonDocument::fromJson(it->asked.toUtf8()).object().keys();
                     break;
                 }
             }
             readRows<MyTerminalModel>(
                 3, 21, cardListContext(), QStringLiteral("iMEIInfoResult"),
                 [imei, set, answer](const std::optional<QList<MyTerminalModel>>& cards) {
                     for (const MyTerminalModel& card : cards.value_or(QList<MyTerminalModel>())) {
                         if (card.imei != imei) {
                             continue;
                         }
                         QVariantMap held;
                         // With only "tel" set, the name is left out; otherwise the text would
                         // differ from the saved one even though the number was stored. When no
                         // save was found, set is empty and both parts are told.
                         if (set.isEmpty() || set.contains(QStringLiteral("name"))) {
                             held.insert(QStringLiteral("name"), card.name);
                         }
                         if (set.isEmpty() || set.contains(QStringLiteral("tel"))) {
                             held.insert(QStringLiteral("tel"), card.tel);
                         }
                         answer(stateText(held));
                         return;
                     }
                     // A card that is not listed and a failed read both give no value rather than
                     // an empty text, since neither shows what the service holds.
                     answer(std::nullopt);
                 });
         }});
}
