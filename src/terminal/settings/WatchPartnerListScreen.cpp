/*
 * Lists a watch's partners for editing in place, saves them all together and deletes them singly.
 * Loads fill m_dataSource, the cells' fields write each edit straight back into it, and a save
 * sends what it then holds. m_filledRows keeps the service's last list beside it, so that a reload
 * can tell the user's edits from old values. The form runs loads and deletes, while saves go
 * through m_saveFlow; both name what they write with partnersSubject(). The list kit and the save
 * flow exist only once viewDidLoad has run.
 */
#include "terminal/settings/WatchPartnerListScreen.h"

#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/WatchPartnerCell.h"
#include "ui/ListScreenKit.h"
#include "ui/RowActionButton.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteSubject.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

WatchPartnerListScreen::WatchPartnerListScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGPartnerListViewController"));
    form()->setSubject([this] { return partnersSubject(); });
    form()->setKeepsTypedRows(true);
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        QPointer<WatchPartnerListScreen> self(this);
        TerminalSettingsRequests::getFriendsTelWithIMEI(
            this, imei(), [self, answer, done](const Result<QList<WatchPartnerModel>>& result) {
                // The screen may be gone when the answer comes, so self is tested before anything
                // else. An answer that take() turns down must leave the rows alone.
                if (!self || !answer.take()) {
                    return;
                }
                // Without a list (failed or refused) the rows stay as they were.
                if (result.value) {
                    // The open row is closed and forgotten before the list is replaced, because
                    // its index may mean another partner afterwards.
                    self->m_swipe.closeOpenRow(false);
                    self->m_swipe.forgetOpenRow();
                    QList<WatchPartnerModel> shown = *result.value;
                    if (answer.keepsTypedRows()) {
                        self->keepTypedRows(shown);
                    }
                    // The service's own list is kept here, not the merged one. Were the typed
                    // values stored as filled, the next reload would see no difference and drop
                    // the user's edits.
                    self->m_filledRows = *result.value;
                    self->m_dataSource = shown;
                }
                // This runs after a failure too, so that the loading state ends; done then hears
                // false.
                self->m_kit->endLoading(false);
                self->m_kit->reloadData();
                self->m_kit->showEmpty(self->m_dataSource.isEmpty());
                done(result.value.has_value());
            });
    });
}

TableView* WatchPartnerListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void WatchPartnerListScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    setTitle(QStringLiteral("小伙伴"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    // The kit brings the table, and tableView() is null until this line, so the table can be set
    // up only below it.
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setRowHeight(kRowHeight);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The fields fill the row: a sideways drag on them opens it, a tap edits.
    tableView()->registerCell(QStringLiteral("CGPartnerCell"), [] { return new WatchPartnerCell; });
    m_kit->setLoadFirstPage([this] { form()->reload(); });
    m_swipe.attach(tableView());
    m_swipe.closeWhenListMoves();
    setHostRightItem(QStringLiteral("保存"), [this] { save(); });

    // The demo account is not refused here. The flow tells a save whose answers did not all
    // come as of unknown outcome, and its late answers when they have all come. A save pressed
    // while one is on its way goes after it, as it was pressed.
    m_saveFlow = form()->makeFlow(SettingsForm::Rights::Anyone);
    m_saveFlow->writesTo([this] { return partnersSubject(); });
    m_saveFlow->write(
        [this](const UploadedPictures&, WriteBlock done) { sendAll(std::move(done)); });
    WriteFlowBinding::bindLeaving(m_saveFlow, this);
}

void WatchPartnerListScreen::viewWillAppear(bool animated)
{
    SettingsPage::viewWillAppear(animated);
}

void WatchPartnerListScreen::keepTypedRows(QList<WatchPartnerModel>& rows) const
{
    // A partner the user changed keeps what was typed; the others show what the service holds
    // now, so that the next save, which sends every partner, does not put back what a write
    // replaced.
    const auto find = [](const QList<WatchPartnerModel>& list, const QString& id) {
        return std::find_if(list.cbegin(), list.cend(),
                            [&id](const WatchPartnerModel& p) { return p.friendid == id; });
    };
    // If a phone was filled as 111, typed as 222 and is now 333 at the service, the row keeps 222;
    // an untouched row shows 333. Name and phone are kept as a pair even when just one was edited.
    // A partner the service no longer lists is not brought back, and one missing from either older
    // list shows the service's values.
    for (WatchPartnerModel& row : rows) {
        const auto typed = find(m_dataSource, row.friendid);
        const auto filled = find(m_filledRows, row.friendid);
        if (typed != m_dataSource.cend() && filled != m_filledRows.cend() &&
            (typed->phone != filled->phone || typed->relation != filled->relation)) {
            row.phone = typed->phone;
            row.relation = typed->relation;
        }
    }
}

int WatchPartnerListScreen::numberOfRows(TableView*, int)
{
    return int(m_dataSource.size());
}

TableViewCell* WatchPartnerListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<WatchPartnerCell*>(
        tableView->dequeueReusableCell(QStringLiteral("CGPartnerCell")));
    const int row = indexPath.row;
    const WatchPartnerModel& partner = m_dataSource.at(row);
    // Cells are reused, so a field may still report to the row it showed before. Only the
    // connections to this screen are cut; the cell's own check of the number stays.
    for (QLineEdit* field : {cell->nameTF(), cell->telTF()}) {
        disconnect(field, &QLineEdit::textEdited, this, nullptr);
    }
    // setText does not emit textEdited, so filling a field never counts as an edit by the user.
    cell->nameTF()->setText(partner.relation);
    cell->telTF()->setText(partner.phone);
    connect(cell->nameTF(), &QLineEdit::textEdited, this,
            [this, row](const QString& text) { partnerChanged(row, text, 0); });
    connect(cell->telTF(), &QLineEdit::textEdited, this,
            [this, row](const QString& text) { partnerChanged(row, text, 1); });
    cell->setActions(
        {SwipeActionCell::makeAction(0, row, kRowHeight, this, [this](RowActionButton* button) {
            deleteRow(button->rowIndex);
        })});
    return cell;
}

void WatchPartnerListScreen::partnerChanged(int row, const QString& text, int type)
{
    // The row was captured when the cell was filled, and the list may have become shorter since.
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    (type == 0 ? m_dataSource[row].relation : m_dataSource[row].phone) = text;
}

void WatchPartnerListScreen::deleteRow(int row)
{
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    // The id is copied now because the write may start after a reload has moved the rows.
    const QString friendID = m_dataSource.at(row).friendid;
    QPointer<WatchPartnerListScreen> self(this);
    form()->submit(
        SettingsForm::Rights::None, {WriteSubject::of(partnersSubject(), friendID), true},
        [this, friendID](WriteBlock done) {
            TerminalSettingsRequests::deletePartnerWithImei(this, imei(), friendID,
                                                            std::move(done));
        },
        [self](const WriteResult& result) {
            // The row leaves the list only through the reload after a finished delete. A refused
            // or uncertain one leaves the rows as they are.
            if (self && result.isDone()) {
                self->m_kit->beginRefreshing();
            }
        });
}

// The load, the save and the deletes all build on this one name, which ties them to the same
// watch's partners.
QString WatchPartnerListScreen::partnersSubject() const
{
    return WriteSubject::of(QStringLiteral("terminal"), imei(), QStringLiteral("partners"));
}

void WatchPartnerListScreen::save()
{
    endEditing();
    // With no partners sendAll() would get no answers, and its done would never be called.
    if (m_dataSource.isEmpty()) {
        return;
    }
    form()->save(m_saveFlow, SettingsForm::Rights::Anyone);
}

void WatchPartnerListScreen::sendAll(WriteBlock done)
{
    // Every partner goes at once; the save is answered once all have been, and again when the
    // late answers of those whose answer was lost have all come.
    struct Tally {
        QList<std::optional<WriteOutcome>> outcomes;
        WriteBlock done;
        bool told = false;

        void heard(int index, const WriteResult& result)
        {
            std::optional<WriteOutcome>& outcome = outcomes[index];
            // A definite outcome is final. Only an uncertain one may be replaced, by its late
            // answer.
            if (outcome && *outcome != WriteOutcome::Uncertain) {
                return;
            }
            outcome = result.outcome;
            const bool allHeard = std::all_of(outcomes.cbegin(), outcomes.cend(),
                                              [](const auto& o) { return o.has_value(); });
            const bool unknown = std::any_of(outcomes.cbegin(), outcomes.cend(), [](const auto& o) {
                return o == WriteOutcome::Uncertain;
            });
            // With done, uncertain and refused, the third answer reports the save as uncertain.
            // When the late answer settles the second partner, the result is told again, now as
            // one failure. If two were uncertain, the first late answer stays silent because the
            // other is still unknown. So done is called at most twice.
            if (!allHeard || (told && unknown)) {
                return;
            }
            told = true;
            done(summary());
        }

        WriteResult summary() const
        {
            // Uncertain goes before refused: while an answer is open the number of failures is not
            // final. With two refused and none uncertain the text is "2个保存失败".
            if (std::any_of(outcomes.cbegin(), outcomes.cend(),
                            [](const auto& o) { return o == WriteOutcome::Uncertain; })) {
                // Some answer did not come: those partners may be saved; the flow says so.
                return WriteResult::uncertain();
            }
            const auto failed = std::count(outcomes.cbegin(), outcomes.cend(),
                                           std::optional<WriteOutcome>(WriteOutcome::Refused));
            return failed > 0 ? WriteResult::refused(QStringLiteral("%1个保存失败").arg(failed))
                              : WriteResult::done(QStringLiteral("保存成功"));
        }
    };
    // Each callback holds a share of the tally, so it lives until the last of them is released,
    // even if the screen is gone by then.
    auto tally = std::make_shared<Tally>();
    // The list gets its full size before anything is sent. An early answer therefore finds the
    // others still empty and cannot pass for the last one.
    tally->outcomes.resize(m_dataSource.size());
    tally->done = std::move(done);
    for (int i = 0; i < m_dataSource.size(); ++i) {
        // The watch and the default name go into a copy, so a name left empty stays empty in the
        // row.
        WatchPartnerModel partner = m_dataSource.at(i);
        partner.imei = imei();
        if (partner.relation.isEmpty()) {
            partner.relation = QStringLiteral("小伙伴");
        }
        TerminalSettingsRequests::editPartnerWithPartner(
            this, partner, [tally, i](const WriteResult& result) { tally->heard(i, result); });
    }
}
