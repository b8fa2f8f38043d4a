/*
 * Builds a row for entering or showing a terminal's data, with the same three kinds as
 * MyTerminalCell. In the editable kind the cell watches its field's focus through an event filter
 * and switches the button between clearing and a disabled arrow. A length limit can be added to
 * the field; it works as a validator that compares each change with the length before it.
 */
#include "terminal/binding/TerminalEntryCell.h"

#include "platform/Button.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/TerminalConstants.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace
{
// Refuses a change that makes the text longer than the limit, whole: a paste is not cut to
// fit. A change that shortens the text always passes, also below a text that was set longer.
class InsertionLimit : public QValidator
{
public:
    // The field is the parent, so the validator is deleted along with it.
    InsertionLimit(int limit, QLineEdit* field) : QValidator(field), m_limit(limit)
    {
        // Starts from the text already in the field and then follows textChanged, so validate can
        // tell growing from shrinking.
        m_previous = field->text().size();
        connect(field, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_previous = text.size(); });
    }

    State validate(QString& input, int&) const override
    {
        // With limit 11 and 10 characters present, pasting 3 gives 13, above both numbers, and is
        // refused. A text set to 14 may be cut to 13: still over the limit, but not longer than
        // before.
        return input.size() > m_limit && input.size() > m_previous ? Invalid : Acceptable;
    }

private:
    int m_limit;
    qsizetype m_previous = 0;
};
} // namespace

// Null for an unknown identifier, so the constructor runs with one of the three kinds.
TerminalEntryCell* TerminalEntryCell::create(const QString& reuseIdentifier)
{
    if (reuseIdentifier != kLabel && reuseIdentifier != kButton && reuseIdentifier != kDitu) {
        return nullptr;
    }
    return new TerminalEntryCell(reuseIdentifier);
}

TerminalEntryCell::TerminalEntryCell(const QString& reuseIdentifier)
    : TableViewCell(reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(15, 0, 15, 0);
    m_title = new QLabel(contentView());
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setMinimumWidth(80);
    row->addWidget(m_title);
    if (reuseIdentifier == kButton) {
        m_field = new QLineEdit(contentView());
        m_field->setObjectName(QStringLiteral("textField"));
        m_field->setFrame(false);
        row->addWidget(m_field, 1);
        m_button = new Button(contentView());
        m_button->setObjectName(QStringLiteral("clearButton"));
        m_button->setFixedSize(24, 24);
        // Tapping it must not take the editing away from the field it clears.
        m_button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(m_button);
        connect(m_button, &Button::clicked, m_field, &QLineEdit::clear);
        // Must be installed for eventFilter to see the field's focus changes; the call after it
        // sets the look of a field not yet being edited and needs m_button to exist.
        m_field->installEventFilter(this);
        showEditing(false);
    } else {
        m_valueLabel = new QLabel(contentView());
        m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
        m_valueLabel->setTextFormat(Qt::PlainText);
        m_valueLabel->setWordWrap(true);
        row->addWidget(m_valueLabel, 1);
        if (reuseIdentifier == kDitu) {
            m_button = new Button(contentView());
            m_button->setObjectName(QStringLiteral("mapButton"));
            m_button->setTitle(QStringLiteral("地图"));
            m_button->setFixedSize(56, 30);
            TerminalPictures::fill(m_button, TerminalConstants::accent());
            row->addWidget(m_button);
        }
    }
}

void TerminalEntryCell::setInsertionLimit(int limit)
{
    // Kinds without a field ignore the limit.
    if (m_field) {
        m_field->setValidator(new InsertionLimit(limit, m_field));
    }
}

void TerminalEntryCell::showEditing(bool editing)
{
    // While the field is edited the button clears it; otherwise it only points onwards.
    m_button->setTitle(editing ? QStringLiteral("✕") : QStringLiteral("›"));
    // Disabled outside editing, so a tap on the arrow cannot clear the field.
    m_button->setEnabled(editing);
}

bool TerminalEntryCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        showEditing(event->type() == QEvent::FocusIn);
    }
    // The event is passed on to the base class and not swallowed here, so the focus change can
    // still reach the field.
    return TableViewCell::eventFilter(watched, event);
}
