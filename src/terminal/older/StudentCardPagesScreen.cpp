#include "terminal/older/StudentCardPagesScreen.h"

#include "common/Tools.h"
#include "platform/Button.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalPictures.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/binding/TerminalEntryCell.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalRequests.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

namespace
{
const QStringList kTitles = {QStringLiteral("IMEI卡号"), QStringLiteral("IMEI密码"),
                             QStringLiteral("手机号"), QStringLiteral("自定义名称"),
                             QStringLiteral("当前位置")};
constexpr int kTabHeight = 40;

QScrollArea* scroller(QWidget* parent, QWidget* content)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->setWidgetResizable(false);
    return area;
}
} // namespace

StudentCardPagesScreen::StudentCardPagesScreen(QWidget* parent) : FormScreen(parent)
{
    addSegue(QStringLiteral("goMyTerminal"),
             Segue{QStringLiteral("Setting"), QStringLiteral("MyTerminalVC")});
}

void StudentCardPagesScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("我的终端"));
    setRightItemTitle(QStringLiteral("添加终端"));
    m_tabHost = new QWidget;
    m_tabStrip = scroller(this, m_tabHost);
    m_tabStrip->setObjectName(QStringLiteral("tabStrip"));
    // More than three tabs run past the edge; the strip scrolls under a drag.
    QScroller::grabGesture(m_tabStrip->viewport(), QScroller::LeftMouseButtonGesture);
    m_pageHost = new QWidget;
    m_scrollView = scroller(this, m_pageHost);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    // A drag moves the pages and they snap to one card; where they come to rest picks the tab.
    QScroller::grabGesture(m_scrollView->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(m_scrollView->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QScrollerProperties::OvershootAlwaysOff);
    scroller->setScrollerProperties(properties);
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Inactive) {
            pageScrolled(m_scrollView->horizontalScrollBar()->value());
        }
    });

    m_saveFlow = TerminalWriteFlow::make(this);
    m_saveFlow->check([this] {
        if (!Tools::isMathPhoneNumberTargetStr(telField(m_savePage)->text())) {
            return QStringLiteral("请输入正确的手机号码");
        }
        return WriteFlow::isNoText(nameField(m_savePage)->text())
                   ? QStringLiteral("请输入正确的名称")
                   : QString();
    });
    m_saveFlow->check([this] {
        return saveType() < 0 ? QStringLiteral("当前没有修改内容，无需进行保存!") : QString();
    });
    // A card's name and number: a save goes after any still open save of the same card.
    m_saveFlow->writesTo([this] {
        return m_savePage < m_midLabelArray.size()
                   ? WriteSubject::of(QStringLiteral("terminal"),
                                      m_midLabelArray.at(m_savePage).imei, QStringLiteral("card"))
                   : QString();
    });
    m_saveFlow->write([this](const UploadedPictures&, WriteBlock done) {
        const int type = saveType();
        const QString name = type == 1 ? QStringLiteral("0") : nameField(m_savePage)->text();
        const QString tel = type == 0 ? QStringLiteral("0") : telField(m_savePage)->text();
        const int page = m_savePage;
        // The answer carries the page and the name it saved: a late one titles that page.
        TerminalRequests::editCard(this, m_midLabelArray.at(m_savePage).imei, type, name, tel,
                                   [page, type, name, done = std::move(done)](WriteResult result) {
                                       result.value = QVariantMap{
                                           {QStringLiteral("page"), page},
                                           {QStringLiteral("name"), type == 1 ? QString() : name}};
                                       done(result);
                                   });
    });
    m_saveFlow->onDone([this](const WriteResult& result) {
        // The card keeps its loaded values, so saving the same edit again sends it again.
        const QVariantMap saved = result.value.toMap();
        const int page = saved.value(QStringLiteral("page"), -1).toInt();
        const QString name = saved.value(QStringLiteral("name")).toString();
        if (!name.isEmpty() && page >= 0 && page < m_pages.size() && m_pages[page].tab) {
            m_pages[page].tab->setTitle(name);
        }
    });
    WriteFlowBinding::bindLeaving(m_saveFlow, this);

    m_deleteFlow = TerminalWriteFlow::make(this);
    m_deleteFlow->writesTo(
        [this] { return WriteSubject::of(QStringLiteral("terminal"), m_deleteImei); });
    m_deleteFlow->removes();
    m_deleteFlow->write([this](const UploadedPictures&, WriteBlock done) {
        TerminalRequests::deleteTerminal(this, m_deleteImei, std::move(done));
    });
    m_deleteFlow->onDone([this](const WriteResult&) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("删除成功"));
        reloadData();
    });
    WriteFlowBinding::bindLeaving(m_deleteFlow, this);

    netWorking();
}

void StudentCardPagesScreen::resizeEvent(QResizeEvent* event)
{
    FormScreen::resizeEvent(event);
    if (m_scrollView) {
        layoutPages();
    }
}

void StudentCardPagesScreen::netWorking()
{
    TerminalRequests::cardList(this, [this](const Result<QList<MyTerminalModel>>& result) {
        if (!result.value || result.value->isEmpty()) {
            showNoCard();
            return;
        }
        m_midLabelArray = *result.value;
        initUserInterface();
    });
}

void StudentCardPagesScreen::showNoCard()
{
    AlertPresenter::shareInstance().showMessage(QStringLiteral("当前未绑定智能学生卡，请绑定"));
    if (!m_noCardLabel) {
        m_noCardLabel = new QLabel(QStringLiteral("无绑定的智能学生卡信息"), m_pageHost);
        m_noCardLabel->setObjectName(QStringLiteral("noCardLabel"));
        m_noCardLabel->setAlignment(Qt::AlignCenter);
        m_noCardLabel->setStyleSheet(
            QStringLiteral("color: rgb(180,180,180); font-size: 20px; font-weight: bold;"));
    }
    m_noCardLabel->show();
    layoutPages();
    performSegue(QStringLiteral("goMyTerminal"));
}

void StudentCardPagesScreen::clearPages()
{
    for (Page& page : m_pages) {
        delete page.view.data();
        delete page.tab.data();
    }
    m_pages.clear();
    m_midLabelArray.clear();
    m_selected = 0;
}

void StudentCardPagesScreen::initUserInterface()
{
    if (m_noCardLabel) {
        m_noCardLabel->hide();
    }
    for (int i = 0; i < m_midLabelArray.size(); ++i) {
        Page page;
        page.view = makePage(i, page);
        auto* tab = new Button(m_tabHost);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        tab->setTitle(m_midLabelArray.at(i).name);
        TerminalPictures::toggle(tab);
        connect(tab, &Button::clicked, this, [this, i] { changeTerminal(i); });
        tab->show();
        page.tab = tab;
        m_pages.append(page);
        // Each page asks for its card's address once it is built.
        QPointer<QLabel> address = page.address;
        TerminalRequests::currentAddress(
            this, m_midLabelArray.at(i).imei, [address](const Result<QString>& result) {
                if (address) {
                    address->setText(result.value.value_or(QStringLiteral("暂无位置信息")));
                }
            });
    }
    layoutPages();
    changeTerminal(0);
}

QWidget* StudentCardPagesScreen::makePage(int index, Page& slot)
{
    const MyTerminalModel& card = m_midLabelArray.at(index);
    auto* page = new QWidget(m_pageHost);
    page->setObjectName(QStringLiteral("page%1").arg(index));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    const QStringList ids = {TerminalEntryCell::kLabel, TerminalEntryCell::kLabel,
                             TerminalEntryCell::kButton, TerminalEntryCell::kButton,
                             TerminalEntryCell::kDitu};
    for (int row = 0; row < kTitles.size(); ++row) {
        TerminalEntryCell* cell = TerminalEntryCell::create(ids.at(row));
        cell->setParent(page);
        cell->setFixedHeight(row == 4 ? 80 : 50);
        cell->titleLabel()->setText(kTitles.at(row));
        switch (row) {
        case 0:
            cell->valueLabel()->setText(card.imei);
            break;
        case 1:
            cell->valueLabel()->setText(QStringLiteral("******"));
            break;
        case 2:
        case 3: {
            QLineEdit* field = cell->textField();
            field->setText(row == 2 ? card.tel : card.name);
            cell->setInsertionLimit(row == 2 ? 11 : 25);
            field->setObjectName(row == 2 ? QStringLiteral("telField")
                                          : QStringLiteral("nameField"));
            (row == 2 ? slot.tel : slot.name) = field;
            break;
        }
        case 4:
            cell->valueLabel()->setText(QStringLiteral("正在获取中..."));
            cell->valueLabel()->setObjectName(QStringLiteral("addressLabel"));
            slot.address = cell->valueLabel();
            connect(cell->button(), &Button::clicked, this, [this] { showMap(); });
            break;
        }
        column->addWidget(cell);
    }
    auto* footer = new QWidget(page);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(15, 15, 15, 15);
    const QStringList titles = {QStringLiteral("删除"), QStringLiteral("保存")};
    for (int b = 0; b < 2; ++b) {
        auto* button = new Button(footer);
        button->setObjectName(b == 0 ? QStringLiteral("deleteButton")
                                     : QStringLiteral("saveButton"));
        button->setTitle(titles.at(b));
        button->setMinimumHeight(50);
        TerminalPictures::fill(button, b == 0 ? QColor(230, 110, 90) : TerminalConstants::accent());
        // Each page's buttons act on their own page.
        connect(button, &Button::clicked, this,
                [this, index, b] { b == 0 ? deleteIMEI(index) : editIMEI(index); });
        buttons->addWidget(button);
    }
    column->addWidget(footer);
    column->addStretch();
    page->show();
    return page;
}

void StudentCardPagesScreen::layoutPages()
{
    const int w = width();
    const int top = kTabHeight;
    const int pageHeight = std::max(0, height() - top);
    m_tabStrip->setGeometry(0, 0, w, kTabHeight);
    m_scrollView->setGeometry(0, top, w, pageHeight);
    const int n = int(m_pages.size());
    m_tabHost->resize(std::max(w, n * w / 3), kTabHeight);
    m_pageHost->resize(std::max(w, n * w), pageHeight);
    QList<qreal> snaps;
    for (int i = 0; i < n; ++i) {
        snaps.append(qreal(i) * w);
    }
    QScroller::scroller(m_scrollView->viewport())->setSnapPositionsX(snaps);
    for (int i = 0; i < n; ++i) {
        if (m_pages[i].view) {
            m_pages[i].view->setGeometry(i * w, 0, w, pageHeight);
        }
        if (m_pages[i].tab) {
            m_pages[i].tab->setGeometry(i * w / 3 + 10, 10, int(w / 3.5), 20);
        }
    }
    if (m_noCardLabel) {
        m_noCardLabel->setGeometry(0, 50, w, 100);
    }
}

QLineEdit* StudentCardPagesScreen::telField(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page].tel.data() : nullptr;
}

QLineEdit* StudentCardPagesScreen::nameField(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page].name.data() : nullptr;
}

QLabel* StudentCardPagesScreen::addressLabel(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page].address.data() : nullptr;
}

Button* StudentCardPagesScreen::tab(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page].tab.data() : nullptr;
}

void StudentCardPagesScreen::changeTerminal(int page)
{
    if (page < 0 || page >= m_pages.size()) {
        return;
    }
    m_selected = page;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].tab) {
            m_pages[i].tab->setSelected(i == page);
        }
    }
    const QSignalBlocker blocker(m_scrollView->horizontalScrollBar());
    m_scrollView->horizontalScrollBar()->setValue(page * width());
    m_tabStrip->ensureWidgetVisible(m_pages[page].tab);
}

void StudentCardPagesScreen::pageScrolled(int offset)
{
    const int w = std::max(1, width());
    // The pages rest on a card's edge; the one that fills most of the view is the selected one.
    const int page = (offset + w / 2) / w;
    if (page != m_selected && page >= 0 && page < m_pages.size()) {
        m_selected = page;
        for (int i = 0; i < m_pages.size(); ++i) {
            if (m_pages[i].tab) {
                m_pages[i].tab->setSelected(i == page);
            }
        }
    }
}

int StudentCardPagesScreen::saveType() const
{
    const MyTerminalModel& card = m_midLabelArray.at(m_savePage);
    const bool nameChanged = nameField(m_savePage)->text() != card.name;
    const bool telChanged = telField(m_savePage)->text() != card.tel;
    if (!nameChanged && !telChanged) {
        return -1;
    }
    return nameChanged && telChanged ? 2 : (nameChanged ? 0 : 1);
}

void StudentCardPagesScreen::editIMEI(int page)
{
    if (page < 0 || page >= m_midLabelArray.size()) {
        return;
    }
    m_savePage = page;
    m_saveFlow->submit();
}

void StudentCardPagesScreen::deleteIMEI(int page)
{
    if (page < 0 || page >= m_midLabelArray.size()) {
        return;
    }
    const QString imei = m_midLabelArray.at(page).imei;
    QPointer<StudentCardPagesScreen> self(this);
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"), QStringLiteral("确定要删除当前绑定的智能学生卡?"),
        QStringLiteral("取消"), QStringLiteral("删除"), [self, imei](AlertView*, int index) {
            if (self && index == 1) {
                self->m_deleteImei = imei;
                self->m_deleteFlow->submit();
            }
        });
}

void StudentCardPagesScreen::showMap()
{
    if (m_selected < 0 || m_selected >= m_midLabelArray.size()) {
        return;
    }
    TerminalNavigation::pushScene(this, QStringLiteral("Map"),
                                  QStringLiteral("MapLocationViewController"),
                                  {{QStringLiteral("imei"), m_midLabelArray.at(m_selected).imei},
                                   {QStringLiteral("identityType"), 4}});
}

void StudentCardPagesScreen::reloadData()
{
    clearPages();
    layoutPages();
    netWorking();
}

void StudentCardPagesScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem()) {
        performSegue(QStringLiteral("goMyTerminal"));
    }
}
