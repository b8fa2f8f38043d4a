/*
 * Builds a tappable header bar above a paged student list. The kit supplies the table,
 * StudentListTable its rows, and StudentPager asks for pages through sendPage, which the subclass
 * turns into a request. The setters for name, ids, state and date belong before the view loads:
 * the name is copied into the label once, and the pager starts at the end of loading.
 */
#include "attendance/BucketStudentListBase.h"

#include "attendance/AttendancePictures.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTransform>
#include <QVBoxLayout>

BucketStudentListBase::BucketStudentListBase(QWidget* parent) : ViewController(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(p);
}

void BucketStudentListBase::viewDidLoad()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_headerView = new QWidget(this);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setFixedHeight(44);
    m_headerView->setStyleSheet(QStringLiteral(
        "#headerView { background: white; border-bottom: 1px solid rgb(204, 204, 204); }"));
    // Lets a plain QWidget paint the background and border given in its style sheet.
    m_headerView->setAttribute(Qt::WA_StyledBackground);
    // A plain QWidget has no click signal, so the tap is caught as a mouse release in eventFilter.
    // Both labels in the bar let mouse events through, so a tap on the text or the arrow also
    // counts as one on the bar.
    m_headerView->installEventFilter(this);
    auto* bar = new QHBoxLayout(m_headerView);
    bar->setContentsMargins(10, 0, 30, 0);
    auto* name = new QLabel(m_timeName, m_headerView);
    name->setObjectName(QStringLiteral("timeNameLabel"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->addWidget(name, 1);
    auto* arrow = new QLabel(m_headerView);
    // The arrow points down: the list goes down and away when the bar is tapped.
    arrow->setPixmap(AttendancePictures::next().transformed(QTransform().rotate(90)));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->addWidget(arrow);
    layout->addWidget(m_headerView);

    auto* listHost = new QWidget(this);
    layout->addWidget(listHost, 1);
    auto* kit = new ListScreenKit(listHost, nullptr, nullptr);
    m_tableView = kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_rows = new StudentListTable(this, m_tableView);
    // The pager's bool is dropped, as sendPage has no use for it.
    m_pager = new StudentPager(
        kit, m_rows, [this](QObject* owner, int pageIndex, bool, ResultBlock<QVariantList> block) {
            sendPage(owner, pageIndex, std::move(block));
        });
    m_pager->start();
}

bool BucketStudentListBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_headerView && event->type() == QEvent::MouseButtonRelease) {
        tapHeaderView();
        // The release is consumed here; other events take the base class's path.
        return true;
    }
    return ViewController::eventFilter(watched, event);
}
