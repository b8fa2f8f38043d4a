#pragma once
// One row of the conversation list: a conversation (the other side's name, the child's name
// or "教师", the day of the last message, a new-message icon while unread) or a child's
// terminal ("手表：" and its IMEI).
#include "messages/ChatTerminalModel.h"
#include "messages/InternalMessageModel.h"
#include "platform/TableViewCell.h"

#include <optional>

class ImageView;

class InternalMessageCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("InternalMessageCell");
    static constexpr int kHeight = 64;

    explicit InternalMessageCell(QWidget* parent = nullptr);

    ImageView* statusIconImgView() const { return m_statusIconImgView; }
    QLabel* nameLbl() const { return m_nameLbl; }
    QLabel* postionLbl() const { return m_postionLbl; }
    QLabel* timeLbl() const { return m_timeLbl; }
    // The picture the status icon shows ("InternalMessage_new-message-icon" or "..._old-...").
    QString statusIconName() const { return m_iconName; }

    // Setting one clears the other.
    void setModel(const InternalMessageModel& model);
    void setTerminalModel(const ChatTerminalModel& model);
    const std::optional<InternalMessageModel>& model() const { return m_model; }
    const std::optional<ChatTerminalModel>& terminalModel() const { return m_terminal; }

    // The date part of a service time: up to its first "T", the whole text without one.
    static QString dayOf(const QString& serverTime);
    static QImage statusIcon(bool isNew);

protected:
    void layoutSubviews() override;

private:
    void setIcon(bool isNew);

    ImageView* m_statusIconImgView;
    QLabel* m_nameLbl;
    QLabel* m_postionLbl;
    QLabel* m_timeLbl;
    QString m_iconName;
    std::optional<InternalMessageModel> m_model;
    std::optional<ChatTerminalModel> m_terminal;
};
