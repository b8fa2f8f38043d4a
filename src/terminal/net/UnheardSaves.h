#pragma once
// Saves whose answer no screen heard: back left the editor while its save ran, and the request
// went on without it. The list shown on return loaded at once and may have been answered before
// the save landed, so whenever such a save ends, stored, refused or given up, the list it
// changes loads again if it is showing. Nothing is sent again.
#include "write/WriteResult.h"

#include <QObject>
#include <QString>
#include <functional>

class UnheardSaves
{
public:
    UnheardSaves() = delete;

    // The lists a terminal's saves change.
    enum class List { SilentPeriods, Alarms, DropAlerts, Reminders, PhoneLists, Fences };

    // The block to give a save's request in place of done: it passes an answer on; a request
    // that ends without one reaching the editor (back cancelled it, the editor has gone)
    // announces its end on the main thread.
    static WriteBlock watch(const QString& imei, List list, WriteBlock done);
    // While receiver lives, ended gets the terminal's IMEI each time an unheard save of list
    // ends.
    static void observe(QObject* receiver, List list,
                        std::function<void(const QString& imei)> ended);
};
