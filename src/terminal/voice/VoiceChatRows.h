#pragma once
// The rows of the voice chat: the last history from the service and the messages recorded
// here that it has not confirmed yet, merged and ordered by date (for equal dates history
// first, then unsent rows in the order recorded). An unsent row is known by its own id, so
// the outcome of its send reaches that row even when another has the same date.
#include "messages/MessageFrame.h"
#include "messages/TerminalVoiceMessageModel.h"

#include <QList>
#include <QSet>
#include <vector>

class VoiceChatRows
{
public:
    // The history replaces the previous one whole.
    void setHistory(const QList<TerminalVoiceMessageModel>& history);
    // Answers the row's id.
    quint64 addUnsent(const TerminalVoiceMessageModel& model);
    void removeUnsent(quint64 id);
    void setUnsentState(quint64 id, int state);
    // nullptr when no unsent row has this id.
    const TerminalVoiceMessageModel* unsent(quint64 id) const;
    // The id of the unsent row of this file name ("url"); 0 when there is none.
    quint64 unsentIdOfUrl(const QString& url) const;
    // The files' stamps of the unsent rows (their "url" without ".amr").
    QSet<QString> unsentStamps() const;
    int unsentCount() const { return int(m_unsent.size()); }

    const std::vector<MessageFrame>& frames() const { return m_frames; }
    int size() const { return int(m_frames.size()); }
    MessageFrame& frame(int row) { return m_frames[size_t(row)]; }
    // 0 for a history row.
    quint64 unsentIdOfRow(int row) const;
    // Lays the row out again from its model (its WAV may have arrived since).
    void relayout(int row);

private:
    struct Unsent {
        quint64 id = 0;
        TerminalVoiceMessageModel model;
    };
    void merge();

    QList<TerminalVoiceMessageModel> m_history;
    std::vector<Unsent> m_unsent;
    std::vector<MessageFrame> m_frames;
    std::vector<quint64> m_rowIds;
    quint64 m_nextId = 1;
};
