#pragma once
// A row action button (edit, delete) of the swipeable homework and notice rows: it only carries
// the data of the row it acts on, so that one action serves every row. Layout, pictures and
// the action are set by the list that makes it.
#include "platform/Button.h"
#include "session/NotificationListModel.h"

#include <QString>
#include <QVariantMap>

class RowActionButton : public Button
{
    Q_OBJECT
public:
    explicit RowActionButton(QWidget* parent = nullptr) : Button(parent) {}

    // Button kind: the lists use 1 for edit and 0 for delete.
    int type = 0;
    // The row's index when the row was built.
    int rowIndex = 0;
    // The homework the row shows (homework lists).
    QString homework_id;
    // A subject, for screens that need one ({"study_id", "study_name"}).
    QVariantMap model;
    // The notice row (notice lists).
    NotificationListModel noti_Model;
};
