/*
 * Keeps the rows as two vectors of one length, m_frames and m_rowIds, where the same index means
 * the same row. A new history and an added or removed unsent message go through merge(), which
 * rebuilds both, so row numbers and frame references taken earlier no longer hold. A state change
 * or a relayout works on the row in place.
 */
#include "terminal/voice/VoiceChatRows.h"

#include <algorithm>

void VoiceChatRows::setHistory(const QList<TerminalVoiceMessageModel>& history)
{
    // The unsent rows stay: one that the new history also lists shows twice until removeUnsent()
    // takes it out.
    m_history = history;
    merge();
}

quint64 VoiceChatRows::addUnsent(const TerminalVoiceMessageModel& model)
{
    const quint64 id = m_nextId++;
    m_unsent.push_back({id, model});
    merge();
    return id;
}

void VoiceChatRows::removeUnsent(quint64 id)
{
    std::erase_if(m_unsent, [id](const Unsent& u) { return u.id == id; });
    merge();
}

void VoiceChatRows::setUnsentState(quint64 id, int state)
{
    // The kept model changes too, or the next merge() would bring the old state back.
    for (Unsent& u : m_unsent) {
        if (u.id == id) {
            u.model.state = state;
        }
    }
    for (size_t row = 0; row < m_rowIds.size(); ++row) {
        if (m_rowIds[row] == id) {
            TerminalVoiceMessageModel model = *m_frames[row].voiceModel();
            model.state = state;
            m_frames[row].setVoiceModel(model);
        }
    }
}

// The pointer holds only until the next addUnsent() or removeUnsent(), which may move the
// elements.
const TerminalVoiceMessageModel* VoiceChatRows::unsent(quint64 id) const
{
    for (const Unsent& u : m_unsent) {
        if (u.id == id) {
            return &u.model;
        }
    }
    return nullptr;
}

quint64 VoiceChatRows::unsentIdOfUrl(const QString& url) const
{
    for (const Unsent& u : m_unsent) {
        if (u.model.url == url) {
            return u.id;
        }
    }
    return 0;
}

QSet<QString> VoiceChatRows::unsentStamps() const
{
    QSet<QString> stamps;
    for (const Unsent& u : m_unsent) {
        stamps.insert(QString(u.model.url).remove(QStringLiteral(".amr")));
    }
    return stamps;
}

quint64 VoiceChatRows::unsentIdOfRow(int row) const
{
    return row >= 0 && size_t(row) < m_rowIds.size() ? m_rowIds[size_t(row)] : 0;
}

void VoiceChatRows::relayout(int row)
{
    if (row >= 0 && row < size() && m_frames[size_t(row)].voiceModel()) {
        m_frames[size_t(row)].setVoiceModel(*m_frames[size_t(row)].voiceModel());
    }
}

void VoiceChatRows::merge()
{
    // Points into m_history and m_unsent, which must stay unchanged until the frames are built.
    struct Entry {
        const TerminalVoiceMessageModel* model;
        quint64 id;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(m_history.size()) + m_unsent.size());
    for (const TerminalVoiceMessageModel& m : m_history) {
        // 0 marks a history row; m_nextId starts at 1, so unsent ids do not collide with it.
        entries.push_back({&m, 0});
    }
    for (const Unsent& u : m_unsent) {
        entries.push_back({&u.model, u.id});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.model->voice_date() < b.model->voice_date();
    });
    m_frames.clear();
    m_rowIds.clear();
    m_frames.reserve(entries.size());
    m_rowIds.reserve(entries.size());
    for (const Entry& e : entries) {
        MessageFrame frame;
        frame.setVoiceModel(*e.model);
        m_frames.push_back(std::move(frame));
        m_rowIds.push_back(e.id);
    }
}
