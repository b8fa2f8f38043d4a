/*
 * Shows a dimmed layer with a table of terminals and hands the tapped one to a block. The screen
 * sets the data, calls reloadTerminalList() to refit and refill the table, then
 * displayTerminalsList(true) to show it; setting the data alone refreshes nothing. A tap hides the
 * layer first and then runs the block.
 */
#include "location/screen/TerminalChooserView.h"

#include "terminal/TerminalPictures.h"

#include <QLabel>
#include <QPainter>

TerminalChooserView::TerminalChooserView(QWidget* parent)
    : QWidget(parent), m_table(new TableView(this))
{
    setObjectName(QStringLiteral("CGTerminalsView"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->registerCell(QStringLiteral("mapLocationTerminalCellIdentifier"), [] {
        return new TableViewCell(QStringLiteral("mapLocationTerminalCellIdentifier"),
                                 TableViewCell::Style::Subtitle);
    });
    // An explicitly hidden child stays hidden when its parent is shown, so the chooser waits for
    // displayTerminalsList().
    hide();
}

QString TerminalChooserView::terminalIdentityImageWithType(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("setting_mobile");
    case 1:
        return QStringLiteral("setting_shoes");
    case 2:
    case 3:
        return QStringLiteral("setting_watch");
    default:
        return {};
    }
}

void TerminalChooserView::reloadTerminalList()
{
    // The list is as tall as its rows allow, so it grows with the terminals it is given.
    layoutTable();
    m_table->reloadData();
}

TableViewCell* TerminalChooserView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell =
        tableView->dequeueReusableCell(QStringLiteral("mapLocationTerminalCellIdentifier"));
    const ChildrenModelPtr& model = m_datas.at(indexPath.row);
    // Names come from data; as plain text, a name that looks like markup is shown as written.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->detailTextLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(QStringLiteral("名称:") + model->terminalModel.nameText);
    cell->detailTextLabel()->setText(QStringLiteral("设备标示:") + model->terminalModel.IMEIText);
    const QString icon = terminalIdentityImageWithType(model->terminalModel.terminalType);
    // Cells are reused, so an unknown kind sets an empty picture to clear the one left by an
    // earlier row.
    cell->imageView()->setPixmap(icon.isEmpty()
                                     ? QPixmap()
                                     : TerminalPictures::named(icon).scaled(
                                           44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return cell;
}

void TerminalChooserView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (!m_block || indexPath.row >= m_datas.size()) {
        return;
    }
    // A copy, not a reference into m_datas, so the chosen entry stays valid if the block calls
    // setDatas().
    const ChildrenModelPtr chosen = m_datas.at(indexPath.row);
    // Hidden before the block runs, so a block that shows the chooser again is not undone.
    displayTerminalsList(false);
    m_block(chosen);
}

void TerminalChooserView::displayTerminalsList(bool show)
{
    setVisible(show);
    if (show) {
        raise();
    }
}

void TerminalChooserView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
}

void TerminalChooserView::resizeEvent(QResizeEvent*)
{
    layoutTable();
}

void TerminalChooserView::layoutTable()
{
    const int rows = std::max(1, int(m_datas.size()));
    // The 60 must match heightForRow(). Three rows give 184; in a view 600 high the table stops at
    // 520, leaving 40 above and below, and the rest scrolls. An empty list keeps the height of one
    // row.
    m_table->setGeometry(20, 40, width() - 40, std::min(height() - 80, rows * 60 + 4));
}
