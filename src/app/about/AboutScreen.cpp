/*
 * Lists the page titles in a table and opens the page screen for the row or link pressed. A press
 * stores the page type and performs the one segue; prepareForSegue then passes that type and its
 * title to the new screen. The row index serves both as page type and as index into m_dataSource,
 * so the order of the titles is fixed by AboutPageScreen::PageType.
 */
#include "app/about/AboutScreen.h"

#include "app/about/AboutPageScreen.h"
#include "platform/Application.h"
#include "ui/Theme.h"

#include <QLabel>

namespace
{
const QString kRowIdentifier = QStringLiteral("aboutLumapostcell");
const QString kPageSegue = QStringLiteral("gofunction_web");
constexpr int kTextTag = 100;

// Goes by the key window, not the screen's own width, and falls back to the widget while there is
// no key window.
int mainScreenWidth(const QWidget* fallback)
{
    const QWidget* window = Application::sharedApplication().keyWindow();
    return window ? window->width() : fallback->width();
}

class AboutLumapostCell : public TableViewCell
{
public:
    AboutLumapostCell() : TableViewCell(kRowIdentifier)
    {
        m_label = new QLabel(contentView());
        m_label->setObjectName(QStringLiteral("aboutLbl"));
        // cellForRow gets its cells as plain TableViewCell and finds the label again by this tag.
        m_label->setProperty("tag", kTextTag);
        setSelectionStyle(SelectionStyle::None);
        setAccessoryType(Accessory::DisclosureIndicator);
    }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        // 15 free on each side: a content view 375 wide gives a label 345 wide.
        m_label->setGeometry(15, 0, contentView()->width() - 30, contentView()->height());
    }

private:
    QLabel* m_label = nullptr;
};

// Searches all descendants and returns the first match, or nullptr. A label without the property
// reads as 0, so 0 is no use as a tag.
QLabel* labelWithTag(QWidget* contentView, int tag)
{
    for (QLabel* label : contentView->findChildren<QLabel*>()) {
        if (label->property("tag").toInt() == tag) {
            return label;
        }
    }
    return nullptr;
}
} // namespace

AboutScreen::AboutScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("About_Lumapost_ViewController"));
    setTitle(QStringLiteral("关于"));
}

int AboutScreen::rowHeightForScreenWidth(int width)
{
    return width == 320 ? 44 : 50;
}

void AboutScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    addSegue(kPageSegue, Segue{QStringLiteral("Setting"),
                               QStringLiteral("Setting_AboutViewController"), SegueKind::Push});
    // Index 0 is AboutUs, 1 Introduction, 2 UpdateLog; moving a title here would put it over
    // another page.
    m_dataSource = {QStringLiteral("关于我们"), QStringLiteral("功能介绍"),
                    QStringLiteral("系统通知")};
    m_tabelView = new TableView(this);
    m_tabelView->setObjectName(QStringLiteral("tabelView"));
    m_tabelView->registerCell(kRowIdentifier, [] { return new AboutLumapostCell; });
    m_tabelView->setDataSource(this);
    m_tabelView->setDelegate(this);
    m_tabelView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_protocolBtn = new Button(this);
    m_protocolBtn->setObjectName(QStringLiteral("protocolBtn"));
    m_protocolBtn->setTitle(QStringLiteral("《服务许可及协议》"));
    m_protocolBtn->setTitleColor(Theme::kBrand);
    m_protocolBtn->setCursor(Qt::PointingHandCursor);
    connect(m_protocolBtn, &Button::clicked, this, [this] { pressProtocol(m_protocolBtn); });
    m_tabelView->reloadData();
    layoutViews();
}

void AboutScreen::resizeEvent(QResizeEvent* event)
{
    FormScreen::resizeEvent(event);
    layoutViews();
}

void AboutScreen::layoutViews()
{
    // Resizes may arrive before viewDidLoad has made the table and the link.
    if (!m_tabelView) {
        return;
    }
    // The table is just as tall as its rows: three rows of 50 give 150 and a height of 151, on a
    // 320-wide window three of 44 give 133.
    const int rows = rowHeightForScreenWidth(mainScreenWidth(this)) * int(m_dataSource.size());
    m_tabelView->setGeometry(0, 20, width(), rows + 1);
    m_protocolBtn->setGeometry(0, height() - 60, width(), 30);
}

int AboutScreen::numberOfRows(TableView*, int)
{
    // Must equal the number of titles in m_dataSource, from which layoutViews takes the table's
    // height.
    return 3;
}

TableViewCell* AboutScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(kRowIdentifier);
    if (QLabel* label = labelWithTag(cell->contentView(), kTextTag)) {
        // value() gives an empty text for a row past the list's end instead of failing.
        label->setText(m_dataSource.value(indexPath.row));
    }
    return cell;
}

int AboutScreen::heightForRow(TableView*, const IndexPath&)
{
    return rowHeightForScreenWidth(mainScreenWidth(this));
}

int AboutScreen::heightForHeader(TableView*, int)
{
    return 0; // 0.1 points: no visible header
}

void AboutScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    // Stored before the segue is performed, because prepareForSegue reads it.
    type = indexPath.row;
    performSegue(kPageSegue);
}

void AboutScreen::pressProtocol(QObject*)
{
    type = AboutPageScreen::Protocol;
    performSegue(kPageSegue);
}

void AboutScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    if (segue.identifier != kPageSegue) {
        return;
    }
    if (auto* page = qobject_cast<AboutPageScreen*>(segue.destination)) {
        // The page screen reads its type in viewDidLoad, so it has to be set here, before that
        // screen loads.
        page->setType(type);
        // Protocol is 3, past the end of the three titles, so its title is given here; type 1
        // takes the second entry of the list.
        page->setTitle(type == AboutPageScreen::Protocol ? QStringLiteral("服务许可及协议")
                                                         : m_dataSource.value(type));
    }
}
