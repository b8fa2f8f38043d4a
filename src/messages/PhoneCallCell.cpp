/*
 * Offers three actions for one contact, which is either a parent or a teacher. All three buttons
 * end in btnAction, which takes the number from tel() and either places the call itself or passes
 * the tap to the delegate. The contact has to be set again after each reuse, because
 * prepareForReuse drops it.
 */
#include "messages/PhoneCallCell.h"

#include "platform/Button.h"
#include "platform/PhoneServices.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

namespace
{
Button* makeButton(QWidget* parent, const char* name, const QString& title)
{
    auto* button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setTitle(title);
    button->setTitleColor(Theme::kBrand);
    button->setTitleColor(Theme::kButton, Button::ControlState::Highlighted);
    return button;
}
} // namespace

PhoneCallCell::PhoneCallCell(QWidget* parent) : TableViewCell(kIdentifier, Style::Default, parent)
{
    setBackgroundColor(QColor(248, 248, 248));
    setSelectionStyle(SelectionStyle::None);
    m_callBtn = makeButton(contentView(), "callBtn", QStringLiteral("打电话"));
    m_messageBtn = makeButton(contentView(), "messageBtn", QStringLiteral("发短信"));
    m_letterBtn = makeButton(contentView(), "letterBtn", QStringLiteral("发消息"));
    for (Button* b : {m_callBtn, m_messageBtn, m_letterBtn}) {
        connect(b, &Button::clicked, this, [this, b] { btnAction(b); });
    }
}

void PhoneCallCell::setParentContactsmodel(const std::optional<ParentContactsInfoModel>& model)
{
    m_parent = model;
}

void PhoneCallCell::setTeacherContactsInfo(const std::optional<TeacherContactsInfo>& model)
{
    m_teacher = model;
}

QString PhoneCallCell::tel() const
{
    return m_parent ? m_parent->tel : m_teacher ? m_teacher->tel : QString();
}

void PhoneCallCell::btnAction(Button* sender)
{
    const QString number = tel();
    if (sender == m_callBtn || sender == m_messageBtn) {
        // Calling and texting need a number, so the unpublished marker stops both; the internal
        // message does not look at it.
        if (number == kUnpublished) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("号码未公开"));
            return;
        }
        if (sender == m_callBtn) {
            PhoneServices::call(number);
        } else if (m_delegate) {
            // The delegate's names run crosswise to the buttons': m_messageBtn reports through the
            // Letter method and m_letterBtn through the Message one.
            m_delegate->phoneCallCellLetterBtnCliked(this);
        }
        return;
    }
    if (m_delegate) {
        m_delegate->phoneCallCellMessageBtnCliked(this);
    }
}

void PhoneCallCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Both are dropped, since a parent left from an earlier row would win over a new teacher in
    // tel().
    m_parent.reset();
    m_teacher.reset();
}

void PhoneCallCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The last button takes what the division leaves over: a width of 320 gives 106, 106 and 108.
    const int w = contentView()->width() / 3;
    const int h = contentView()->height();
    m_callBtn->setGeometry(0, 0, w, h);
    m_messageBtn->setGeometry(w, 0, w, h);
    m_letterBtn->setGeometry(2 * w, 0, contentView()->width() - 2 * w, h);
}
