/*
 * Builds a list row with two captioned line edits, a name above a phone number, on the front of a
 * swipe cell. The cell stores no partner: its owner fills the fields through the accessors and
 * listens to their edits. It only checks the number when editing ends.
 */
#include "terminal/settings/WatchPartnerCell.h"

#include "platform/ImageView.h"
#include "terminal/TerminalPictures.h"
#include "terminal/settings/PhoneRules.h"
#include "ui/TextFieldSideViews.h"
#include "uicore/AlertPresenter.h"

#include <QLabel>
#include <QLineEdit>

namespace
{
QLineEdit* captioned(QWidget* parent, const QString& name, const QString& caption)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid "
                                       "rgb(230,230,230); padding-left: 64px; }"));
    // The caption is a child of the field and 60 pixels wide, so the 64 pixels of left padding
    // keep the text clear of it.
    auto* label = new QLabel(caption, edit);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 0, 60, 36);
    label->setStyleSheet(QStringLiteral("font-size: 14px; color: rgb(86,86,86); border: none;"));
    return edit;
}
} // namespace

WatchPartnerCell::WatchPartnerCell(const QString& reuseIdentifier)
    : SwipeActionCell(reuseIdentifier, ActionSpan::WholeRow),
      m_nameTF(captioned(front(), QStringLiteral("nameTF"), QStringLiteral("称  呼"))),
      m_telTF(captioned(front(), QStringLiteral("telTF"), QStringLiteral("手机号")))
{
    setSelectionStyle(SelectionStyle::None);
    // The name ends in an arrow that stays in sight; the number keeps its clear button.
    auto* arrow = new ImageView(TerminalPictures::named(QStringLiteral("arrow_right")).toImage());
    arrow->setObjectName(QStringLiteral("nameArrow"));
    arrow->setContentMode(ImageView::ContentMode::AspectFit);
    arrow->resize(40, 25);
    TextFieldSideViews::rightViewWithView(m_nameTF, arrow);
    m_telTF->setClearButtonEnabled(true);
    connect(m_telTF, &QLineEdit::editingFinished, this, [this] {
        const QString text = m_telTF->text();
        // setText clears the modified flag, so a number filled in by code is not checked. Clearing
        // the flag before the message keeps it from showing twice when Return and the loss of
        // focus both end the editing. The text stays as typed.
        if (m_telTF->isModified() && !text.isEmpty() && !PhoneRules::isValidPhone(text)) {
            m_telTF->setModified(false);
            AlertPresenter::shareInstance().showMessage(
                QStringLiteral("电话号码格式错误，请重新输入"), QStringLiteral("确定"));
        }
    });
}

void WatchPartnerCell::layoutFront(int w, int h)
{
    // In a row 80 high the name covers 2 to 40 and the phone 40 to 78.
    m_nameTF->setGeometry(10, 2, w - 20, h / 2 - 2);
    m_telTF->setGeometry(10, h / 2, w - 20, h / 2 - 2);
}
