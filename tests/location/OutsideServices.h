#pragma once
// A stand-in for the outside map services (tiles, places, place names, panoramas) on
// loopback, whose answers the test chooses per request: a whole answer, none at all (a hang),
// or a body without end. It counts what it was asked and sees the client close.
#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

class OutsideServices : public QTcpServer
{
public:
    enum class Kind { Whole, Hang, Endless };
    struct Answer {
        Kind kind = Kind::Whole;
        int status = 200;
        QByteArray type;
        QByteArray body;
        // Endless only: the length the head announces (0: none, read until close).
        qint64 announced = 0;
    };
    using Rule = std::function<Answer(const QByteArray& path)>;

    explicit OutsideServices(Rule rule);

    QByteArray base() const;
    void setRule(Rule rule) { m_rule = std::move(rule); }
    // Requests whose path starts with the prefix.
    int asked(const QByteArray& prefix) const;
    // Connections open now.
    int open() const { return int(m_sent.size()); }
    // The most bytes written on one connection that has since closed.
    qint64 mostSent() const { return m_mostSent; }

    static Answer whole(const QByteArray& type, const QByteArray& body, int status = 200)
    {
        return {Kind::Whole, status, type, body, 0};
    }
    static Answer hang() { return {Kind::Hang, 0, {}, {}, 0}; }
    static Answer endless(const QByteArray& type, qint64 announced = 0)
    {
        return {Kind::Endless, 200, type, {}, announced};
    }

private:
    void serve(QTcpSocket* socket, const QByteArray& path);
    void feed(QTcpSocket* socket);

    Rule m_rule;
    QList<QByteArray> m_paths;
    QHash<QTcpSocket*, qint64> m_sent;
    qint64 m_mostSent = 0;
};
