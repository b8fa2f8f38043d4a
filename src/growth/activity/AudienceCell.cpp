/*
 * Draws three checkbox-like buttons over a shared model and turns their states into a digit
 * string. A tap goes through toggle, which flips the model's flag and the button, rebuilds the
 * digits and then hands them to the block; setStatus goes the other way, from model to buttons.
 * The digits are built from the buttons, so a change made straight in the model shows after the
 * next setStatus.
 */
#include "growth/activity/AudienceCell.h"

#include "growth/activity/ActivityArtwork.h"
#include "platform/Button.h"
#include "platform/TableView.h"

namespace
{

// The box is part of the title: with one title and colour per control state, setSelected alone
// swaps ☐ for ☑ and grey for the accent colour.
Button* toggleButton(QWidget* parent, const QString& name, const QString& title)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setTitle(QStringLiteral("☐ ") + title);
    button->setTitle(QStringLiteral("☑ ") + title, Button::ControlState::Selected);
    button->setTitleColor(ActivityArtwork::textGrey());
    button->setTitleColor(ActivityArtwork::accent(), Button::ControlState::Selected);
    return button;
}

} // namespace

AudienceCell::AudienceCell(QWidget* parent) : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_student =
        toggleButton(contentView(), QStringLiteral("studentIdentityBtn"), QStringLiteral("学生"));
    m_genearch =
        toggleButton(contentView(), QStringLiteral("genearchIdentityBtn"), QStringLiteral("家长"));
    m_teacher =
        toggleButton(contentView(), QStringLiteral("teacherIdentityBtn"), QStringLiteral("老师"));
    connect(m_student, &QAbstractButton::clicked, this,
            [this] { toggle(m_student, &IdentityChooseModel::studentChoose); });
    connect(m_genearch, &QAbstractButton::clicked, this,
            [this] { toggle(m_genearch, &IdentityChooseModel::gennerChoose); });
    connect(m_teacher, &QAbstractButton::clicked, this,
            [this] { toggle(m_teacher, &IdentityChooseModel::teacherChoose); });
}

AudienceCell* AudienceCell::identityChooseCellWithTableView(TableView* tableView)
{
    auto* cell = dynamic_cast<AudienceCell*>(tableView->dequeueReusableCell(identifier()));
    if (!cell) {
        cell = new AudienceCell();
    }
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

// An empty string, or one with a digit other than 0 and 1, fails the base-2 parse and gives 0;
// "011" gives 2 + 1 = 3.
int AudienceCell::valueOf(const QString& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 2);
    return ok ? value : 0;
}

void AudienceCell::setStatus(std::shared_ptr<IdentityChooseModel> status)
{
    m_status = std::move(status);
    if (!m_status) {
        return;
    }
    m_student->setSelected(m_status->studentChoose);
    m_teacher->setSelected(m_status->teacherChoose);
    m_genearch->setSelected(m_status->gennerChoose);
    getAllsecttt();
}

// The flag comes as a member pointer, so one method serves the three buttons. Model and button are
// flipped separately and agree as long as setStatus ran after the last outside change. Without a
// model the button still turns and the block still gets the digits.
void AudienceCell::toggle(Button* button, bool IdentityChooseModel::*flag)
{
    if (m_status) {
        m_status.get()->*flag = !(m_status.get()->*flag);
    }
    button->setSelected(!button->isSelected());
    getAllsecttt();
    if (m_block) {
        m_block(m_allStr);
    }
}

void AudienceCell::getAllsecttt()
{
    const auto digit = [](const Button* b) {
        return b->isSelected() ? QLatin1Char('1') : QLatin1Char('0');
    };
    // The order carries the weights valueOf gives: student first (4), genearch (2), teacher last
    // (1). Student and teacher selected make "101", which is 5.
    m_allStr = QString(digit(m_student)) + digit(m_genearch) + digit(m_teacher);
}

void AudienceCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // m_teacher is created last, so once it is set the other two buttons exist as well.
    if (!m_teacher) {
        return;
    }
    const int w = contentView()->width() - 30;
    const int h = contentView()->height();
    // Integer thirds: a content width of 350 gives w = 320 and columns of 106 at 15, 121 and 227,
    // with the spare 2 pixels left on the right.
    m_student->setGeometry(15, 0, w / 3, h);
    m_genearch->setGeometry(15 + w / 3, 0, w / 3, h);
    m_teacher->setGeometry(15 + 2 * (w / 3), 0, w / 3, h);
}
