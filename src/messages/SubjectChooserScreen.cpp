/*
 * Lets the user tick entries in a grid and hands the choice to m_finishBlock. Type 1 loads groups
 * and adds a parents check above them; otherwise the subjects of the given classes are loaded. The
 * answer arrives in loaded(), which sets the flag that decides how many sections the table has,
 * and cellForRow then fills the grid. m_select_groupStr carries the ticked ids between the grid,
 * the select-all button and later reloads. The right bar item reads the ticks from the grid,
 * reports them and closes the screen.
 */
#include "messages/SubjectChooserScreen.h"

#include "messages/CheckItemButton.h"
#include "messages/ComposeRequests.h"
#include "messages/SubjectCheckGridView.h"
#include "platform/AppWindow.h"
#include "platform/Storyboard.h"
#include "session/AllClassesText.h"
#include "ui/CheckPicture.h"
#include "ui/DataButton.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QtMath>

namespace
{
const QString kGridCell = QStringLiteral("duoxuankuang");
// The tags tell the two header buttons apart in pressAllSelected and are their keys in
// m_headerButtons.
constexpr int kSelectAllTag = 200;
constexpr int kParentsTag = 300;
} // namespace

SubjectChooserScreen::SubjectChooserScreen(QWidget* parent) : FormScreen(parent) {}

SubjectChooserScreen* SubjectChooserScreen::homework_SubjectWithTitle(const QString& title,
                                                                      int type)
{
    auto* vc = qobject_cast<SubjectChooserScreen*>(
        Storyboard::instantiate(storyboardName(), identifier()));
    // The cast gives null when the storyboard yields no screen of this class, and a plain one is
    // made instead.
    if (!vc) {
        vc = new SubjectChooserScreen();
    }
    vc->setTitle(title);
    // The type has to be set before viewDidLoad runs, because network() picks its request by it.
    vc->setType(type);
    return vc;
}

void SubjectChooserScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    m_objectModel_arr.clear();
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    m_tableView->registerCell(kGridCell, [] {
        auto* cell = new TableViewCell(kGridCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        auto* grid = new SubjectCheckGridView(cell->contentView());
        grid->setProperty("tag", 100);
        grid->setObjectName(QStringLiteral("subjectGrid"));
        grid->setGeometry(0, 0, AppWindow::kPhoneWidth, 1);
        return cell;
    });
    setRightItemTitle(QStringLiteral("完成"));
    // Comes after the table is made, since loaded() reloads that table.
    network();
    // Shows what needs no answer: in type 1 the parents header is there while the groups are still
    // loading.
    m_tableView->reloadData();
}

void SubjectChooserScreen::network()
{
    if (m_type == 1) {
        ComposeRequests::homework_networkWithGroup(
            this, [this](bool ok, const SubjectEntries& entries) { loaded(ok, entries); });
        return;
    }
    // A class text of one space is first replaced by the ids that AllClassesText gives; the
    // subjects are asked for only after that.
    if (m_class_ids == QStringLiteral(" ")) {
        QPointer<SubjectChooserScreen> self(this);
        AllClassesText::stringPermissionAllClassAndIdNameSuccess(
            [self](const QString&, const QString& ids) {
                // The request is not given this screen, so the callback itself has to check that
                // the screen still exists.
                if (self) {
                    self->m_class_ids = ids;
                    self->networkWithSubject();
                }
            },
            {});
        return;
    }
    networkWithSubject();
}

void SubjectChooserScreen::networkWithSubject()
{
    ComposeRequests::homework_network_subjectWithClassIDs(
        this, m_class_ids, [this](bool ok, const SubjectEntries& entries) {
            loaded(ok, entries);
            // An answer without subjects leaves nothing to choose, so closing the alert closes the
            // screen too. The alert may outlast the screen, hence the guarded pointer.
            if (ok && entries.isEmpty()) {
                QPointer<SubjectChooserScreen> self(this);
                AlertPresenter::shareInstance().showTitle(
                    QStringLiteral("提示"), QStringLiteral("当前选择的班级无共同的科目可选择！"),
                    QStringLiteral("重新选择班级"), QString(), [self](AlertView*, int) {
                        if (self) {
                            self->dismiss();
                        }
                    });
            }
        });
}

void SubjectChooserScreen::loaded(bool ok, const SubjectEntries& entries)
{
    m_network_finish = ok;
    if (!ok) {
        return;
    }
    m_objectModel_arr = entries;
    // An empty list of groups still reloads, as the second header has to appear; an empty list of
    // subjects leaves the table as it is, and the alert follows.
    if (m_type == 1 || !entries.isEmpty()) {
        m_tableView->reloadData();
    }
}

bool SubjectChooserScreen::gridSection(int section) const
{
    // In type 1 section 0 is the parents header alone, without rows, and the grid moves to section
    // 1.
    return m_type == 1 ? section == 1 : section == 0;
}

int SubjectChooserScreen::numberOfSections(TableView*)
{
    if (m_type == 1) {
        return m_network_finish ? 2 : 1;
    }
    return m_network_finish ? 1 : 0;
}

int SubjectChooserScreen::numberOfRows(TableView*, int section)
{
    return gridSection(section) ? 1 : 0;
}

TableViewCell* SubjectChooserScreen::cellForRow(TableView* tableView, const IndexPath&)
{
    TableViewCell* cell = tableView->dequeueReusableCell(kGridCell);
    auto* grid = cell->contentView()->findChild<SubjectCheckGridView*>();
    const int height = heightForRow(tableView, {});
    grid->resize(AppWindow::kPhoneWidth, height);
    // The entries are laid out only when the table hands over another grid, since setModelArr
    // deletes and remakes every button. The ids set below bring the ticks back on the new one.
    if (grid != m_grid) {
        grid->setModelArr(m_objectModel_arr);
        m_grid = grid;
    }
    grid->setSelected_ids(m_select_groupStr);
    QPointer<SubjectChooserScreen> self(this);
    grid->pressButtonWithAllSelected([self](bool all, const QString& ids) {
        if (!self) {
            return;
        }
        // Ticking the last open entry also ticks the select-all button, and unticking one clears
        // it.
        if (DataButton* button = self->headerButton(kSelectAllTag)) {
            button->setSelected(all);
        }
        self->m_select_groupStr = ids;
    });
    return cell;
}

int SubjectChooserScreen::heightForRow(TableView*, const IndexPath&)
{
    // Uses the same phone width as the grid's own layout, so the height fits its rows; rounding up
    // keeps the last row whole.
    return qCeil(SubjectCheckGridView::returnSelf_H_With_W(AppWindow::kPhoneWidth,
                                                           int(m_objectModel_arr.size())));
}

int SubjectChooserScreen::heightForHeader(TableView*, int)
{
    return 44;
}

DataButton* SubjectChooserScreen::headerButton(int tag) const
{
    return m_headerButtons.value(tag);
}

QWidget* SubjectChooserScreen::viewForHeader(TableView*, int section)
{
    auto* header = new QWidget();
    header->resize(AppWindow::kPhoneWidth, 44);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, m_type == 1 ? QColor(Qt::white) : Theme::kBackground);
    header->setPalette(pal);

    auto* button = new DataButton(header);
    button->setGeometry(15, 11, 150, 20);
    button->setPiancha(10);
    button->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false));
    button->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true),
                     Button::ControlState::Selected);
    button->setTitleColor(QColor(47, 186, 204), Button::ControlState::Selected);
    QFont font = button->font();
    font.setPixelSize(15);
    button->setFont(font);
    const bool parents = m_type == 1 && section == 0;
    const int tag = parents ? kParentsTag : kSelectAllTag;
    button->setProperty("tag", tag);
    button->setObjectName(parents ? QStringLiteral("parentsButton")
                                  : QStringLiteral("selectAllButton"));
    button->setTitle(parents ? QStringLiteral("家长")
                             : (m_type == 1 ? QStringLiteral("全部老师") : QStringLiteral("全选")));
    if (parents) {
        button->setSelected(m_isParents);
    } else {
        const int parts = int(m_select_groupStr.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
        // The ids end in a comma, and the empty part after it is skipped: "3,5," counts as 2 and
        // matches two entries. The test for an empty text keeps 0 ids from matching 0 entries.
        button->setSelected(!m_select_groupStr.isEmpty() && parts == m_objectModel_arr.size());
    }
    connect(button, &QAbstractButton::clicked, this, [this, button] { pressAllSelected(button); });
    // A header built later replaces the button under the same tag, so headerButton() gives the
    // newest one.
    m_headerButtons.insert(tag, button);
    return header;
}

void SubjectChooserScreen::pressAllSelected(DataButton* button)
{
    button->setSelected(!button->isSelected());
    if (button->property("tag").toInt() == kSelectAllTag) {
        if (m_grid) {
            m_grid->setAllSelected(button->isSelected());
            QString ids;
            // setAllSelected does not call the grid's callback, so the ids are collected here;
            // otherwise the next header or cell would be built from the old choice.
            for (const auto* b : m_grid->selectedButtons()) {
                ids += b->ID() + QLatin1Char(',');
            }
            m_select_groupStr = ids;
        }
    } else {
        m_isParents = button->isSelected();
    }
}

void SubjectChooserScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    // A null sender is turned away first, as it would equal a right item that is null.
    if (!sender || sender != rightBtnItem()) {
        return;
    }
    QStringList names;
    QString ids;
    if (m_grid) {
        // The grid calls the block before it returns, so capturing the locals by reference holds.
        m_grid->didFinishWithSubjectIDs([&](const QStringList& n, const QString& i) {
            names = n;
            ids = i;
        });
    }
    QString text = names.join(QLatin1Char(','));
    if (names.isEmpty()) {
        // With nothing ticked the screen still reports and closes, and the prompt takes the place
        // of the names.
        text = m_type == 0 ? QStringLiteral("请选择科目") : QStringLiteral("请选择通知对象");
    }
    if (m_finishBlock) {
        // No ticks give null ids; otherwise each id keeps its comma, as in "3,5,", while the names
        // are joined without a last one.
        m_finishBlock(ids.isEmpty() ? QString() : ids, text, m_isParents);
    }
    dismiss();
}
