/*
 * Shows a list of class names in a table next to a close strip, and serves as that table's data
 * source and delegate itself. setClassNames stores the names and reloads the table, which asks
 * back for the row count, the cells and the header. Closing is only reported: the close button
 * runs dismiss, which calls the owner's callback, and nothing here hides the view.
 */
#include "study/HomeworkClassesPanelView.h"

#include "platform/TableView.h"
#include "platform/TableViewCell.h"

#include <QLabel>
#include <QPushButton>

namespace
{
const QString kCell = QStringLiteral("iamgang");
}

HomeworkClassesPanelView::HomeworkClassesPanelView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("classNameView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(palette);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("classNameTable"));
    m_tableView->setRowHeight(40);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setAllowsSelection(false);
    // Looks shared by all rows are set here as a cell is made, so cellForRow only has to change
    // the text of a reused cell.
    m_tableView->registerCell(kCell, [] {
        auto* cell = new TableViewCell(kCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        QFont font = cell->textLabel()->font();
        font.setPixelSize(14);
        cell->textLabel()->setFont(font);
        cell->textLabel()->setStyleSheet(QStringLiteral("color: rgb(85,85,85);"));
        return cell;
    });
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("dismissButton"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &HomeworkClassesPanelView::dismiss);
    m_closeButton = close;
}

void HomeworkClassesPanelView::setClassNames(const QStringList& names)
{
    m_classNames = names;
    m_tableView->reloadData();
}

void HomeworkClassesPanelView::dismiss()
{
    // Calling an empty std::function would throw, so without a callback the press does nothing.
    if (m_dismiss) {
        m_dismiss();
    }
}

int HomeworkClassesPanelView::numberOfRows(TableView*, int)
{
    return int(m_classNames.size());
}

TableViewCell* HomeworkClassesPanelView::cellForRow(TableView* tableView,
                                                    const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(kCell);
    // value() yields an empty string for a row past the end, where at() would fail.
    cell->textLabel()->setText(m_classNames.value(indexPath.row));
    return cell;
}

int HomeworkClassesPanelView::heightForHeader(TableView*, int)
{
    return 30;
}

QWidget* HomeworkClassesPanelView::viewForHeader(TableView*, int)
{
    auto* label = new QLabel(QStringLiteral("班级信息"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(47,186,204);"));
    return label;
}

void HomeworkClassesPanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The left 40 pixels stay free for the close button: a panel 300 wide gives the table 260,
    // starting at x 40.
    m_tableView->setGeometry(40, 0, width() - 40, height());
    m_closeButton->setGeometry(0, 0, 40, 80);
}
