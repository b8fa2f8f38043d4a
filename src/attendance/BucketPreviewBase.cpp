/*
 * Fills a table with one row per time bucket and slides a bucket's student list over it. Loading
 * the view builds the label and table, lets the subclass form its ids, then sends one request per
 * bucket. Replies append to m_allTimeIv, which the table methods read by row index. A tapped row's
 * map goes to makeStudentList, and m_child holds the resulting list until removeView lets go of
 * it.
 */
#include "attendance/BucketPreviewBase.h"

#include "platform/SlideAnimation.h"
#include "ui/Theme.h"

#include <QVBoxLayout>

namespace
{
// With animations switched off the duration is 0, and both slides take it from here.
int slideMs()
{
    return ViewController::areAnimationsEnabled() ? BucketPreviewBase::kSlideMs : 0;
}
} // namespace

BucketPreviewBase::BucketPreviewBase(QWidget* parent) : BaseScreen(parent) {}

void BucketPreviewBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_gradeNameLabel = new QLabel(this);
    m_gradeNameLabel->setObjectName(QStringLiteral("gradeNameLabel"));
    m_gradeNameLabel->setFixedHeight(36);
    m_gradeNameLabel->setContentsMargins(15, 0, 15, 0);
    m_gradeNameLabel->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                        .arg(Theme::kTextSecondary.name())
                                        .arg(Theme::kFontDetail));
    layout->addWidget(m_gradeNameLabel);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(44);
    layout->addWidget(m_tableView, 1);
    // Must come after the label exists and before the requests, because the subclass fills the
    // label and the ids that its requests use.
    initializeDataSource();
    sendRequests();
}

// Four entries in buckets() give three requests, for indexes 1 to 3. Rows are appended as replies
// come in, so their order can differ from the order of the buckets.
void BucketPreviewBase::sendRequests()
{
    const auto list = buckets();
    // The all-buckets entry leads the list and is never asked for.
    for (int i = 1; i < list.size(); ++i) {
        sendBucketRequest(list.at(i)->id(), [this](const Result<QVariantList>& rows) {
            // A failed request adds no row and leaves the rows of the other buckets as they are.
            if (!rows.value) {
                return;
            }
            const QVariantList& records = *rows.value;
            if (!records.isEmpty()) {
                // The bucket's name and id are read from its first record, which is why an empty
                // reply can't form a row. The "group" key keeps the whole reply for
                // makeStudentList.
                const QVariantMap first = records.first().toMap();
                m_allTimeIv.append(QVariantMap{{QStringLiteral("group"), records},
                                               {QStringLiteral("attendance_name"),
                                                first.value(QStringLiteral("attendance_name"))},
                                               {QStringLiteral("attendance_id"),
                                                first.value(QStringLiteral("attendance_id"))}});
            }
            m_tableView->reloadData();
        });
    }
}

int BucketPreviewBase::numberOfRows(TableView*, int)
{
    return int(m_allTimeIv.size());
}

TableViewCell* BucketPreviewBase::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    static const QString kReuse = QStringLiteral("timeName");
    tableView->registerCell(kReuse, [] {
        auto* cell = new TableViewCell(kReuse);
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        return cell;
    });
    TableViewCell* cell = tableView->dequeueReusableCell(kReuse);
    cell->textLabel()->setObjectName(QStringLiteral("timeLabel"));
    cell->textLabel()->setText(
        m_allTimeIv.at(indexPath.row).toMap().value(QStringLiteral("attendance_name")).toString());
    return cell;
}

void BucketPreviewBase::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (m_child) {
        return; // one bucket's list at a time
    }
    BucketStudentListBase* list = makeStudentList(m_allTimeIv.at(indexPath.row).toMap());
    list->setParent(this);
    const int w = width();
    const int h = height();
    // The list starts just below the visible area: in a preview 600 high it slides from y 600 to y
    // 0.
    list->setGeometry(0, h, w, h);
    list->loadViewIfNeeded();
    // A child added to a parent that is already visible stays hidden until it is shown.
    list->show();
    list->raise();
    m_child = list;
    SlideAnimation::slide(list, {0, h}, {0, 0}, slideMs(), {});
}

void BucketPreviewBase::removeView()
{
    if (!m_child) {
        return;
    }
    QPointer<BucketStudentListBase> child = m_child;
    // Cleared before the slide ends, so another bucket can be opened while the old list is still
    // moving. The local QPointer turns null if the list is destroyed first, and deleteLater lets a
    // handler of the list that led here finish before the list goes.
    m_child = nullptr;
    SlideAnimation::slide(child, child->pos(), {0, height()}, slideMs(), [child] {
        if (child) {
            child->hide();
            child->deleteLater();
        }
    });
}

void BucketPreviewBase::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    if (m_child) {
        // Puts the list at its final place and size, even if it was still sliding up.
        m_child->setGeometry(0, 0, width(), height());
    }
}
