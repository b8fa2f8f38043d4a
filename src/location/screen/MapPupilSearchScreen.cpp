/*
 * Searches pupils by name and offers actions on a result. A submitted name goes to the server, the
 * answer replaces m_datas, and the table draws from that list. Tapping a pupil puts a null entry
 * for the function row into m_datas and its index into m_expandRow, so these two must change
 * together and before the table reloads. A function button comes back with its pupil, folds the
 * row, and then either starts a phone call or leaves the screen and hands the pupil to m_block.
 */
#include "location/screen/MapPupilSearchScreen.h"

#include "location/net/MapLocationRequests.h"
#include "location/screen/MapLocationUserCell.h"
#include "platform/NavigationController.h"
#include "ui/ListScreenKit.h"
#include "ui/PhoneNumberCall.h"
#include "uicore/AlertPresenter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

MapPupilSearchScreen::MapPupilSearchScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("MapSearchViewController"));
    setTitle(QStringLiteral("学生搜索"));
}

void MapPupilSearchScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    auto* host = new QWidget(this);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_searchBar = new QLineEdit(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholderText(QStringLiteral("请输入学生姓名"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setMinimumHeight(40);
    m_searchBar->installEventFilter(this);
    // The bar's cancel button stands beside it only while the name is being edited.
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("searchCancelButton"));
    m_cancelButton->setFlat(true);
    // If a press took the focus, the bar's FocusOut would hide this button before the release, and
    // the click would be lost.
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->hide();
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { finishEditing(); });
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    bar->addWidget(m_searchBar, 1);
    bar->addWidget(m_cancelButton);
    outer->addLayout(bar, 0, 0);
    outer->addWidget(host, 1, 0);
    outer->setRowStretch(1, 1);
    m_kit = new ListScreenKit(host, this, this, QStringLiteral("listTV"));
    // Both cell kinds must be known to the table before cellForRow dequeues one.
    MapLocationUserCell::registerCells(m_kit->tableView());
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] {
        loadChildrenCurrentPositionWithChildName(m_searchBar->text());
        finishEditing();
    });
}

bool MapPupilSearchScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The button takes no focus itself, so the bar losing it means the editing is over (a row
    // was tapped, the list was dragged).
    if (watched == m_searchBar && event->type() == QEvent::FocusIn) {
        m_cancelButton->show();
    } else if (watched == m_searchBar && event->type() == QEvent::FocusOut) {
        m_cancelButton->hide();
    }
    // The filter only watches the focus change; the event still goes to the base class, which
    // decides whether it is passed on.
    return BaseScreen::eventFilter(watched, event);
}

void MapPupilSearchScreen::finishEditing()
{
    m_cancelButton->hide();
    endEditing(true);
}

void MapPupilSearchScreen::loadChildrenCurrentPositionWithChildName(const QString& name)
{
    MapLocationRequests::searchStudents(
        this, name, [this](const Result<QList<ChildrenModelPtr>>& r) {
            // A failed request leaves the previous results and any open function row as they were.
            if (!r.value) {
                return;
            }
            // m_expandRow still refers to the old list here; reloadList() below resets it before
            // the table reads the new one. An empty answer also goes through, so the old results
            // vanish behind the message.
            m_datas = *r.value;
            if (m_datas.isEmpty()) {
                AlertPresenter::shareInstance().showMessage(QStringLiteral("没有搜索到该学生！"),
                                                            QStringLiteral("确定"));
            }
            reloadList();
        });
}

// Returns the list to pupils only. Index and null entry go together: a leftover null would be
// taken for a pupil's row, and a leftover index would turn a pupil into a function row.
void MapPupilSearchScreen::reloadList()
{
    m_expandRow = -1;
    m_datas.removeAll(nullptr);
    m_kit->reloadData();
}

int MapPupilSearchScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    // While no function row is open m_expandRow is -1, which equals no row, so every row gets the
    // information height.
    return indexPath.row == m_expandRow ? MapLocationUserCell::kFunctionHeight
                                        : MapLocationUserCell::kInfoHeight;
}

TableViewCell* MapPupilSearchScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    return MapLocationUserCell::cellFor(tableView, m_datas, indexPath.row, m_expandRow,
                                        [this](int code, const ChildrenModelPtr& model) {
                                            functionBtnActionWithType(code, model);
                                        });
}

void MapPupilSearchScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    tableViewWithIndexPath(indexPath.row);
}

// With no row open, tapping row 1 puts the function row at 2. Tapping row 4 next removes it and
// opens it at 4 again, since that pupil has moved up to 3. Tapping the same pupil twice closes it,
// and then there is nothing to scroll to.
void MapPupilSearchScreen::tableViewWithIndexPath(int row)
{
    m_expandRow = MapLocationUserCell::toggleFunctionRow(m_datas, m_expandRow, row);
    m_kit->tableView()->reloadData();
    if (m_expandRow >= 0) {
        m_kit->tableView()->scrollToRow({0, m_expandRow}, TableView::ScrollPosition::None, true);
    }
}

void MapPupilSearchScreen::functionBtnActionWithType(int type, const ChildrenModelPtr& model)
{
    // Whichever button was pressed, the function row folds first, even when no pupil came with the
    // press.
    reloadList();
    if (!model) {
        return;
    }
    if (type == 1) {
        if (!model->telphoneText.isEmpty()) {
            PhoneNumberCall::call(window(), model->telphoneText);
        }
    } else if (type == 2 && m_block) {
        // Popping may destroy this screen and m_block with it, so a local copy is what gets called
        // afterwards. Without a navigation controller the block still runs.
        const SearchResultBlock block = m_block;
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
        block(2, model);
    }
}
