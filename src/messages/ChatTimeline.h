#pragma once
// The rows of one conversation, oldest first: pages from the service merged by message id (a
// message never shows twice, however pages overlap) and rows sent from this device that the
// service has not stored yet, which stay below every stored row. Windowless; any chat keeps
// its rows here, text and picture rows as well as voice rows.
#include "messages/MessageFrame.h"

#include <QSet>
#include <QString>
#include <vector>

class ChatTimeline
{
public:
    // One row of a page from the service: its frame and its id there.
    struct Stored {
        MessageFrame frame;
        QString id;
    };

    const std::vector<MessageFrame>& frames() const { return m_frames; }
    int size() const { return int(m_frames.size()); }
    bool isEmpty() const { return m_frames.empty(); }
    MessageFrame& frame(int row) { return m_frames[size_t(row)]; }
    bool contains(const QString& id) const { return m_ids.contains(id); }

    // An older page, oldest first, goes above every row. Answers the rows added.
    int prependOlder(std::vector<Stored> page);
    // A newer page, oldest first, goes after the stored rows and before rows still on their
    // way. Answers the rows added.
    int mergeNewer(std::vector<Stored> page);

    // A row sent from here, at the bottom; localId names it until it is settled.
    void appendLocal(MessageFrame frame, quint64 localId);
    // -1 when no row has this local id.
    int rowOfLocal(quint64 localId) const;
    quint64 localIdOfRow(int row) const;
    // The service's copy will come with a newer page: the local row goes.
    void removeLocal(quint64 localId);
    // Stored without a copy to come (nothing to page): the row stays as a stored one.
    void keepLocal(quint64 localId);
    // The last row from the service (or kept), -1 when there is none.
    int lastStoredRow() const;

    void clear();

private:
    // Drops the rows of a page that are shown already or repeat within the page.
    std::vector<Stored> unseen(std::vector<Stored> page);
    void insert(size_t at, std::vector<Stored> rows);

    std::vector<MessageFrame> m_frames;
    // Per row: 0 for a stored row, else the local id of a row sent from here.
    std::vector<quint64> m_local;
    QSet<QString> m_ids;
};
