/*
 * Builds a table row whose contents depend on its reuse identifier: a title followed by an
 * editable field with a clear button, a plain value, or a value with a map button. The parts are
 * created once in the constructor, so the kind of a cell is fixed for its lifetime.
 */
#include "terminal/binding/MyTerminalCell.h"

#include "platform/Button.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/TerminalConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

// Returns null for an identifier other than the three known ones, so callers must pass one of
// these or test the result.
MyTerminalCell* MyTerminalCell::create(const QString& reuseIdentifier)
{
    if (reuseIdentifier != kLabel && reuseIdentifier != kButton && reuseIdentifier != kDitu) {
        return nullptr;
    }
    return new MyTerminalCell(reuseIdentifier);
}

MyTerminalCell::MyTerminalCell(const QString& reuseIdentifier) : TableViewCell(reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(15, 0, 15, 0);
    m_title = new QLabel(contentView());
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setMinimumWidth(80);
    row->addWidget(m_title);
    // This kind has a field and no value label; the other two have a label and no field, so code
    // using a cell must know its kind.
    if (reuseIdentifier == kButton) {
        m_field = new QLineEdit(contentView());
        m_field->setObjectName(QStringLiteral("textField"));
        m_field->setFrame(false);
        row->addWidget(m_field, 1);
        m_button = new Button(contentView());
        m_button->setObjectName(QStringLiteral("clearButton"));
        m_button->setTitle(QStringLiteral("✕"));
        m_button->setFixedSize(24, 24);
        m_button->setEnabled(false);
        row->addWidget(m_button);
        connect(m_button, &Button::clicked, m_field, &QLineEdit::clear);
    } else {
        m_valueLabel = new QLabel(contentView());
        m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
        // Values are shown literally: text such as "<b>" appears as typed instead of being read as
        // markup.
        m_valueLabel->setTextFormat(Qt::PlainText);
        m_valueLabel->setWordWrap(true);
        row->addWidget(m_valueLabel, 1);
        if (reuseIdentifier == kDitu) {
            // No click handler is attached here; the cell only builds and styles the button.
            m_button = new Button(contentView());
            m_button->setObjectName(QStringLiteral("mapButton"));
            m_button->setTitle(QStringLiteral("地图"));
            m_button->setFixedSize(56, 30);
            TerminalPictures::fill(m_button, TerminalConstants::accent());
            row->addWidget(m_button);
        }
    }
}
