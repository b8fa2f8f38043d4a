#pragma once
// The request builder of the terminal list, the binding, the cared-for children, the child
// profile and the older terminal pages. Lists are none when the reply lacks their key (the
// screens then keep what they show); writes answer WriteResult with the service's messages.
#include "net/Reply.h"
#include "terminal/model/TerminalRows.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QObject>

class TerminalRequests
{
public:
    TerminalRequests() = delete;

    // 7/45 for the current identity: a teacher's with classID, any other identity's with 0.
    // The two lists wait under the progress overlay, or, quietly, under no sign of the
    // request layer's (a load the list shows under its own header).
    static void terminalList(QObject* owner, const QString& classID,
                             ResultBlock<QList<MyTerminalModel>> block, bool quietly = false);
    // 7/40: binds a listed terminal to a child.
    static void bindListedTerminal(QObject* owner, const QString& imei, const QString& uidChild,
                                   WriteBlock block);
    // 7/41.
    static void unbindTerminal(QObject* owner, const QString& imei, WriteBlock block);
    // 3/23; a reply without a readable code is told unreadableMessage, where the screen has
    // words for it.
    static void deleteTerminal(QObject* owner, const QString& imei, WriteBlock block,
                               const QString& unreadableMessage = {});

    // 7/43: the children the identity cares for, or a class's pupils.
    static void caredChildren(QObject* owner, const QString& classID,
                              ResultBlock<QList<CaredChildModel>> block, bool quietly = false);
    // 7/46.
    static void deleteCaredChild(QObject* owner, const QString& uidChild, WriteBlock block);
    // 7/39: binds the scanned or typed terminal to a child.
    static void bindTerminalToChild(QObject* owner, const MyTerminalModel& terminal,
                                    const CaredChildModel& child, WriteBlock block);
    // 7/38: birth as yyyyMMdd, gender 1 male.
    static void addCaredChild(QObject* owner, const QString& name, qint64 birth, int gender,
                              WriteBlock block);
    // Whether the children the identity cares for (7/43) hold one of this name, birth
    // (yyyyMMdd) and gender, and whether the identity's terminals (7/45) list this terminal
    // bound to the child: an add or a binding whose answer was lost may have been stored.
    static void findCaredChild(QObject* owner, const QString& name, qint64 birth, int gender,
                               std::function<void(WriteFlow::Found found)> answer);
    static void findBinding(QObject* owner, const QString& classID, const QString& imei,
                            const QString& uidChild,
                            std::function<void(WriteFlow::Found found)> answer);
    // 7/42.
    static void changeChildMaterial(QObject* owner, const CaredChildModel& child, qint64 birth,
                                    int gender, WriteBlock block);

    // 3/21: the identity's cards ("iMEIInfoResult").
    static void cardList(QObject* owner, ResultBlock<QList<MyTerminalModel>> block);
    // 15/6: the card's address; none when the service knows no position.
    static void currentAddress(QObject* owner, const QString& imei, ResultBlock<QString> block);
    // 3/20: type 0 name only, 1 number only, 2 both; unchanged parts go as "0".
    static void editCard(QObject* owner, const QString& imei, int type, const QString& name,
                         const QString& tel, WriteBlock block);

    static bool currentIsTeacher();
    static bool currentIsParent();
};

// How the press journal reads back what these screens set (ReadBacks): a child's birthday and
// sex from the profile, and a card's name and number from the older pages. Added as the
// terminal screens are registered.
void addTerminalPeopleReadBacks();
