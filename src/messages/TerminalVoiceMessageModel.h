#pragma once
// One voice message of a terminal conversation. A new one carries the user's own head
// pictures and name, so a local recording is drawn on the user's side at once.
#include <QString>
#include <QVariantMap>

class TerminalVoiceMessageModel
{
public:
    TerminalVoiceMessageModel();
    static TerminalVoiceMessageModel fromDictionary(const QVariantMap& dictionary);

    enum State { Stored = 0, Sending = 1, Failed = 2 };

    QString img_thumbnail;
    QString real_name;
    QString img;
    QString imei;
    QString url;
    qint64 is_to_app = 1;
    qint64 uid = 0;
    int state = Stored;
    bool showTime = false;

    QString voice_date() const { return m_voice_date; }
    // Stores the server time as "yyyy-MM-dd HH:mm:ss".
    void setVoice_date(const QString& value);
    // Orders by voice_date.
    bool operator<(const TerminalVoiceMessageModel& other) const
    {
        return m_voice_date < other.m_voice_date;
    }

private:
    QString m_voice_date;
};
