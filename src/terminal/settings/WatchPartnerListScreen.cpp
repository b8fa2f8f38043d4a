#include "terminal/settings/WatchPartnerListScreen.h"

#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/WatchPartnerCell.h"
#include "ui/ListScreenKit.h"
#include "ui/RowActionButton.h"
#include "uicore/AlertPresenter.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

WatchPartnerListScreen::WatchPartnerListScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGPartnerListViewController"));
    form()->setLoad([this](std::function<void(bool)> done) {
        QPointer<WatchPartnerListScreen> self(this);
        TerminalSettingsRequests::getFriendsTelWithIMEI(
            this, imei(), [self, done](const Result<QList<WatchPartnerModel>>& result) {
                if (self) {
                    // Without a list (failed or refused) the rows stay as they were.
                    if (result.value) {
                        self->m_swipe.closeOpenRow(false);
                        self->m_swipe.forgetOpenRow();
                        self->m_dataSource = *result.value;
                    }
                    self->m_kit->endLoading(false);
                    self->m_kit->reloadData();
                    self->m_kit->showEmpty(self->m_dataSource.isEmpty());
                }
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
    m_kit = new ListScreenKit(body, this, this);
    tableView()->setRowHeight(kRowHeight);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The fields fill the row: a sideways drag on them opens it, a tap edits.
    tableView()->registerCell(QStringLiteral("CGPartnerCell"), [] { return new WatchPartnerCell; });
    m_kit->setLoadFirstPage([this] { form()->reload(); });
    m_swipe.attach(tableView());
    m_swipe.closeWhenListMoves();
    setHostRightItem(QStringLiteral("保存"), [this] { save(); });
}

void WatchPartnerListScreen::viewWillAppear(bool animated)
{
    SettingsPage::viewWillAppear(animated);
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
    for (QLineEdit* field : {cell->nameTF(), cell->telTF()}) {
        disconnect(field, &QLineEdit::textEdited, this, nullptr);
    }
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
    const QString friendID = m_dataSource.at(row).friendid;
    QPointer<WatchPartnerListScreen> self(this);
    form()->submit(
        SettingsForm::Rights::None,
        [this, friendID](WriteBlock done) {
            TerminalSettingsRequests::deletePartnerWithImei(this, imei(), friendID,
                                                            std::move(done));
        },
        [self](const WriteResult& result) {
            if (self && result.isDone()) {
                self->m_kit->beginRefreshing();
            }
        });
}

void WatchPartnerListScreen::save()
{
    endEditing();
    if (m_dataSource.isEmpty() || m_pending > 0) {
        return;
    }
    m_pending = int(m_dataSource.size());
    m_failed = 0;
    QPointer<WatchPartnerListScreen> self(this);
    for (WatchPartnerModel partner : m_dataSource) {
        partner.imei = imei();
        if (partner.relation.isEmpty()) {
            partner.relation = QStringLiteral("小伙伴");
        }
        const bool sent = form()->submit(
            SettingsForm::Rights::Anyone,
            [this, partner](WriteBlock done) {
                TerminalSettingsRequests::editPartnerWithPartner(this, partner, std::move(done));
            },
            [self](const WriteResult& result) {
                if (!self) {
                    return;
                }
                self->m_failed += result.isDone() ? 0 : 1;
                if (--self->m_pending == 0) {
                    AlertPresenter::shareInstance().showMessage(
                        self->m_failed > 0 ? QStringLiteral("%1个保存失败").arg(self->m_failed)
                                           : QStringLiteral("保存成功"));
                }
            });
        if (!sent) {
            --m_pending;
            ++m_failed;
        }
    }
}
