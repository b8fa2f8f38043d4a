#pragma once
// The action row opened under a contact: call, text message and internal message. The call is
// its own business (an unpublished number is refused); the other two go to its delegate.
#include "messages/ParentContactsInfoModel.h"
#include "messages/TeacherContactsInfo.h"
#include "platform/TableViewCell.h"

#include <optional>

class Button;
class PhoneCallCell;

class PhoneCallCellDelegate
{
public:
    virtual ~PhoneCallCellDelegate() = default;
    // Send a text message to the cell's contact.
    virtual void phoneCallCellLetterBtnCliked(PhoneCallCell* cell) = 0;
    // Open the internal-message chat with the cell's contact.
    virtual void phoneCallCellMessageBtnCliked(PhoneCallCell* cell) = 0;
};

class PhoneCallCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("phoneCallCell");
    static constexpr int kHeight = 60;
    static inline const QString kUnpublished = QStringLiteral("未公开");

    explicit PhoneCallCell(QWidget* parent = nullptr);

    Button* callBtn() const { return m_callBtn; }
    Button* messageBtn() const { return m_messageBtn; }
    Button* letterBtn() const { return m_letterBtn; }

    PhoneCallCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(PhoneCallCellDelegate* delegate) { m_delegate = delegate; }

    // The contact it acts for: the parent when one is set, else the teacher.
    const std::optional<ParentContactsInfoModel>& parentContactsmodel() const { return m_parent; }
    void setParentContactsmodel(const std::optional<ParentContactsInfoModel>& model);
    const std::optional<TeacherContactsInfo>& teacherContactsInfo() const { return m_teacher; }
    void setTeacherContactsInfo(const std::optional<TeacherContactsInfo>& model);
    QString tel() const;

    void btnAction(Button* sender);
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    Button* m_callBtn;
    Button* m_messageBtn;
    Button* m_letterBtn;
    PhoneCallCellDelegate* m_delegate = nullptr;
    std::optional<ParentContactsInfoModel> m_parent;
    std::optional<TeacherContactsInfo> m_teacher;
};
