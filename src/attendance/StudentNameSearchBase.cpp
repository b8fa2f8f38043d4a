/*
 * Runs a name search and decides what to do with the reply. The button or the return key leads to
 * searchButtonAction, which hands the name and a fresh ticket to the subclass's search. The
 * subclass passes the reply to showResults with that ticket, and the result is an alert, a direct
 * segue or a list to choose from. m_tempRow holds the chosen result and has to be set before the
 * segue starts.
 */
#include "attendance/StudentNameSearchBase.h"

#include "attendance/NameSearchResultCell.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

// Only the texts are stored here; the field, button and table pointers stay null until viewDidLoad
// builds them.
StudentNameSearchBase::StudentNameSearchBase(const QString& title, const QString& fieldName,
                                             QWidget* parent)
    : BaseScreen(parent), m_title(title), m_fieldName(fieldName)
{
}

void StudentNameSearchBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(m_title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(10, 0, 10, 0);
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(m_fieldName);
    m_nameField->setPlaceholderText(QStringLiteral("请输入学生姓名"));
    m_nameField->setFixedHeight(36);
    bar->addWidget(m_nameField, 1);
    m_searchButton = new QPushButton(QStringLiteral("搜索"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setFixedSize(64, 36);
    m_searchButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 4px; }")
            .arg(Theme::kButton.name()));
    bar->addWidget(m_searchButton);
    layout->addLayout(bar);
    connect(m_searchButton, &QPushButton::clicked, this, [this] { searchButtonAction(); });
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] { searchButtonAction(); });

    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(44);
    // The table appears only when a reply leaves a choice between several students.
    m_tableView->hide();
    layout->addWidget(m_tableView, 1);
    // While the table is hidden this stretch takes the free height and keeps the search bar at the
    // top; once shown, the table's factor of 1 wins over the 0 here.
    layout->addStretch(0);
}

void StudentNameSearchBase::searchButtonAction()
{
    const QString name = m_nameField->text();
    // An empty name returns before a ticket is drawn, so a search already under way stays current
    // and its reply is still shown.
    if (name.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("提示"),
                                    QStringLiteral("请输入学生姓名"), QMessageBox::NoButton, this);
        box->setObjectName(QStringLiteral("emptyNameAlert"));
        box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        // open() returns at once, so the box has to delete itself when it closes.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    search(name, m_serial.next());
}

// results and texts run in parallel: texts[i] is the class line shown beside results[i].
void StudentNameSearchBase::showResults(RequestSerial::Ticket ticket, const QVariantList& results,
                                        const QStringList& texts)
{
    if (!m_serial.isCurrent(ticket)) {
        return; // a later search has been sent; its reply decides
    }
    m_permissionsResults = results;
    m_gradeNames = texts;
    if (results.isEmpty()) {
        m_tableView->hide();
        AlertPresenter::shareInstance().showMessage(QStringLiteral("未搜索到该学生"),
                                                    QStringLiteral("确定"));
    } else if (results.size() == 1) {
        m_tableView->hide();
        // An earlier tap may have left another row here, for example 3, while the only result is
        // row 0.
        m_tempRow = 0;
        performSegue(daySegue());
    } else {
        m_tableView->show();
        m_tableView->reloadData();
    }
}

QString StudentNameSearchBase::studentNameAt(int row) const
{
    // A row out of range yields an empty map and so an empty name, which also ends in
    // m_searchedName.
    const QString name =
        m_permissionsResults.value(row).toMap().value(QStringLiteral("real_name")).toString();
    return name.isEmpty() ? m_searchedName : name;
}

int StudentNameSearchBase::numberOfRows(TableView*, int)
{
    return int(m_permissionsResults.size());
}

TableViewCell* StudentNameSearchBase::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = NameSearchResultCell::listNameCellWithTableView(tableView);
    cell->nameLabel()->setText(studentNameAt(indexPath.row));
    // If there are fewer texts than results, value() gives an empty string for the rest.
    cell->classNameLabel()->setText(m_gradeNames.value(indexPath.row));
    return cell;
}

void StudentNameSearchBase::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    m_tempRow = indexPath.row;
    performSegue(daySegue());
}
