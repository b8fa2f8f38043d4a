#pragma once
// The request builder of the location map: the school, current positions, a parent's default
// terminals, the school's pupils in and out of school and the pupil search. Each answers a
// typed result on the main thread unless its owner has gone. Positions arrive as models in
// the service's datum.
#include "location/model/ChildrenModel.h"
#include "net/Reply.h"

#include <QObject>
#include <functional>
#include <optional>

struct SchoolPlace {
    double latitude = 0.0;
    double longitude = 0.0;
    int radius = 0;
    QString address;
};

// Who 15/1 asks about: one terminal by IMEI or a child's default terminal.
struct PositionQuery {
    quint32 childId = 0;
    QString imei;
    int type = 0;
    int positionType = 1;

    // Neither a child nor a terminal: nothing to ask.
    bool isEmpty() const { return childId == 0 && imei.isEmpty(); }
};

struct SchoolListPage {
    int io = 0;
    QList<ChildrenModelPtr> rows;
    int count = 0;
};

struct DefaultTerminals {
    QList<ChildrenModelPtr> rows;
    // Some child wears more than one terminal (the chooser is worth offering).
    bool anyChildWithSeveral = false;
};

class MapLocationRequests
{
public:
    MapLocationRequests() = delete;

    // 18/14 for push type 15, without the progress overlay; the answer is not used.
    static void clearAllRemoteNotification(QObject* owner);
    // 7/36; a value only when a reply came.
    static void loadShoolData(QObject* owner, ResultBlock<SchoolPlace> block);
    // 15/1; the list is always given (empty when no reply came).
    static void loadCurrentPosition(QObject* owner, const PositionQuery& query,
                                    ResultBlock<QList<ChildrenModelPtr>> block);
    // 15/8; always given. A row without an IMEI names no terminal to ask about and is left
    // out.
    static void loadMyDefaultTerminals(QObject* owner, ResultBlock<DefaultTerminals> block);
    // 15/8 under no overlay and with no alert: the IMEI of the child's default terminal, empty
    // when the service lists none for the child; none when the read failed.
    static void readDefaultTerminal(quint32 childId,
                                    std::function<void(const std::optional<QString>& imei)> answer);
    // 15/4, 15 a page; a value only when a reply came.
    static void loadSchoolList(QObject* owner, int io, int page, int positionType,
                               ResultBlock<SchoolListPage> block);
    // 15/5; a value only when a reply came.
    static void searchStudents(QObject* owner, const QString& name,
                               ResultBlock<QList<ChildrenModelPtr>> block);

    static constexpr int kPageSize = 15;
};
