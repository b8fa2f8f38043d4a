/*
 * Builds a table row of two labels side by side, the text and a grey tip, with a disclosure mark
 * at the end. The text also decides whether the tip shows, so it has to be set through
 * setShowLabelText.
 */
#include "ui/DateTimeRowCell.h"

#include "platform/TableView.h"

#include <QHBoxLayout>

DateTimeRowCell::DateTimeRowCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    m_showLable = new QLabel(contentView());
    m_showLable->setObjectName(QStringLiteral("showLable"));
    m_tipLabel = new QLabel(QStringLiteral("(不选择则立即发布)"), contentView());
    m_tipLabel->setObjectName(QStringLiteral("tipLabel"));
    m_tipLabel->setStyleSheet(QStringLiteral("color: #999999;"));
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(15, 0, 15, 0);
    layout->addWidget(m_showLable);
    layout->addWidget(m_tipLabel);
    layout->addStretch();
    setAccessoryType(Accessory::DisclosureIndicator);
    // Going through the setter makes the stored text, the label and the tip agree from the start.
    setShowLabelText(QStringLiteral("预计发布时间"));
}

DateTimeRowCell* DateTimeRowCell::chooseDateTimeCellWithTableView(TableView* tableView)
{
    if (tableView) {
        if (auto* cell =
                qobject_cast<DateTimeRowCell*>(tableView->dequeueReusableCell(identifier())))
            return cell;
    }
    // Reached also with a null table; the new cell has no parent yet.
    return new DateTimeRowCell();
}

void DateTimeRowCell::setShowLabelText(const QString& text)
{
    m_showLabelText = text;
    m_showLable->setText(text);
    m_tipLabel->setVisible(text == QStringLiteral("预计发布时间"));
}
