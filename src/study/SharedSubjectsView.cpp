/*
 * Loads subjects for a set of classes, shows one check box for each and keeps the ticked ones in
 * m_seleData. That list is the truth and the boxes follow it: code that changes the selection
 * calls showTicks, while a user's tick comes back through ticked. Loads are asynchronous and
 * numbered, so only the reply to the latest setClassids is used. Ids given to setSubjectString are
 * remembered and applied both at once and when a list arrives, so the two setters may be called in
 * either order.
 */
#include "study/SharedSubjectsView.h"

#include "session/AllClassesText.h"
#include "study/HomeworkRequests.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// Subjects are compared by id alone; a differing name does not matter.
bool holds(const QList<SubjectModel>& list, const QString& id)
{
    return std::any_of(list.begin(), list.end(),
                       [&id](const SubjectModel& s) { return s.study_id == id; });
}
} // namespace

SharedSubjectsView::SharedSubjectsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("subjectView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 15, 20, 15);

    // The title sits in the middle of the header, "全选" at its left.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("subjectHeader"));
    m_header->setFixedHeight(35);
    auto* header = new QGridLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("选择科目"), m_header);
    title->setObjectName(QStringLiteral("subjectTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: rgb(64,64,64); font-size: 16px;"));
    header->addWidget(title, 0, 0, Qt::AlignCenter);
    m_allSeleButton = new QCheckBox(QStringLiteral("全选"), m_header);
    m_allSeleButton->setObjectName(QStringLiteral("allSeleButton"));
    m_allSeleButton->setStyleSheet(QStringLiteral("color: rgb(47,186,204); font-size: 15px;"));
    // Shares grid cell (0, 0) with the title, so the title is centred on the whole header and not
    // on the space left beside the box.
    header->addWidget(m_allSeleButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_header->hide();
    layout->addWidget(m_header);

    m_list = new QVBoxLayout;
    layout->addLayout(m_list);
    m_emptyLabel = new QLabel(QStringLiteral("所选班级下无相同科目交集!"), this);
    m_emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->hide();
    layout->addWidget(m_emptyLabel);
    m_againButton = new QPushButton(QStringLiteral("重新选择"), this);
    m_againButton->setObjectName(QStringLiteral("chooseAgainButton"));
    m_againButton->hide();
    layout->addWidget(m_againButton);
    layout->addStretch(1);
    connect(m_againButton, &QPushButton::clicked, this, &SharedSubjectsView::didFinish);
    // Uses clicked, which setChecked does not emit, so showTicks and ticked can update this box
    // without replacing the selection.
    connect(m_allSeleButton, &QCheckBox::clicked, this, [this](bool on) {
        m_seleData = on ? m_dataSource : QList<SubjectModel>();
        showTicks();
    });
}

void SharedSubjectsView::setClassids(const QString& classids)
{
    // Just one comma is cut: "3,5," becomes "3,5", while "3,5,," keeps one.
    m_classids = classids.endsWith(QLatin1Char(',')) ? classids.chopped(1) : classids;
    m_dataSource.clear();
    m_seleData.clear();
    // With the list already cleared this deletes the old boxes and hides the header, so the former
    // classes' subjects cannot be ticked during the load.
    rebuild();
    m_emptyLabel->hide();
    m_againButton->hide();
    // Raising the number makes replies to earlier loads stale before the new one starts.
    loadSubjects(++m_generation);
}

void SharedSubjectsView::loadSubjects(quint64 generation)
{
    QPointer<SharedSubjectsView> self(this);
    const auto shown = [self, generation](bool ok, const HomeworkRequests::Models& models) {
        // The view may have been deleted, or given other classes, while the request ran. If load 1
        // answers after load 2 has begun, 1 differs from m_generation and the reply is dropped.
        if (!self || generation != self->m_generation) {
            return;
        }
        self->m_dataSource.clear();
        self->m_seleData.clear();
        for (const auto& m : models) {
            const SubjectModel subject{m->subjectID, m->subjectName};
            self->m_dataSource.append(subject);
            // Ticks come from the ids last given to setSubjectString; ticks the user made on an
            // earlier list are not carried over.
            if (self->m_seleStringArray.contains(subject.study_id)) {
                self->m_seleData.append(subject);
            }
        }
        // Needs both lists filled, as boxes are made from one and ticked from the other.
        self->rebuild();
        const bool none = self->m_dataSource.isEmpty();
        // A failed load is no proof that the classes share no subject.
        self->m_emptyLabel->setText(ok ? QStringLiteral("所选班级下无相同科目交集!")
                                       : QStringLiteral("科目加载失败，请稍后重试"));
        self->m_emptyLabel->setVisible(none);
        self->m_againButton->setVisible(none);
    };
    // The chooser's " " (every class) is no class id: the teacher's classes are asked by id.
    AllClassesText::explicitIds(
        m_classids,
        [self, shown](const QString& ids) {
            // Finding the ids may itself take time, so the view is tested again before it is used
            // as the owner of the next request.
            if (self) {
                // The school's subjects are asked again on each visit to the publisher: a
                // subject the school has added since the last one is offered.
                HomeworkRequests::homework_network_subjectWithClassIDs(
                    self, ids, shown, ComposeRequests::SchoolSubjects::ForPublisherVisit);
            }
        },
        [shown](const Error&) { shown(false, {}); });
}

void SharedSubjectsView::setSubjectString(const QString& ids)
{
    // Empty parts are skipped, so the "3,5," form that didFinish reports can be passed back in and
    // gives two ids. Ids that are not in the present list tick nothing but are kept for the next
    // load.
    m_seleStringArray = ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_seleData.clear();
    for (const SubjectModel& s : std::as_const(m_dataSource)) {
        if (m_seleStringArray.contains(s.study_id)) {
            m_seleData.append(s);
        }
    }
    showTicks();
}

void SharedSubjectsView::rebuild()
{
    // Deleting a box also takes it out of the layout. Afterwards m_boxes must match m_dataSource
    // index for index, which showTicks depends on.
    qDeleteAll(m_boxes);
    m_boxes.clear();
    for (const SubjectModel& s : std::as_const(m_dataSource)) {
        auto* box = new QCheckBox(s.study_name, this);
        box->setObjectName(QStringLiteral("subject_%1").arg(s.study_id));
        box->setStyleSheet(QStringLiteral("font-size: 15px; padding: 6px 0;"));
        // The subject is captured by value, because m_dataSource can be replaced while the
        // connection exists.
        connect(box, &QCheckBox::toggled, this, [this, s](bool on) { ticked(s, on); });
        m_list->addWidget(box);
        m_boxes.append(box);
    }
    m_header->setVisible(!m_boxes.isEmpty());
    showTicks();
}

void SharedSubjectsView::ticked(const SubjectModel& subject, bool on)
{
    // A tick goes after the ones before it: the report keeps the order of choosing.
    if (on && !holds(m_seleData, subject.study_id)) {
        m_seleData.append(subject);
    } else if (!on) {
        m_seleData.removeIf(
            [&subject](const SubjectModel& s) { return s.study_id == subject.study_id; });
    }
    // The empty test matters because 0 selected of 0 subjects would otherwise count as all
    // selected.
    m_allSeleButton->setChecked(!m_dataSource.isEmpty() &&
                                m_seleData.size() == m_dataSource.size());
}

void SharedSubjectsView::showTicks()
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        // Each change calls ticked in the middle of the loop, but m_seleData already agrees with
        // the new state, so nothing is added or removed and the order of choosing survives.
        m_boxes.at(i)->setChecked(holds(m_seleData, m_dataSource.at(i).study_id));
    }
    m_allSeleButton->setChecked(!m_dataSource.isEmpty() &&
                                m_seleData.size() == m_dataSource.size());
}

void SharedSubjectsView::didFinish()
{
    QStringList names;
    QString ids;
    for (const SubjectModel& s : std::as_const(m_seleData)) {
        names << s.study_name;
        // Ids end in a comma while names are only separated by one: subjects 3 and 5 give "3,5,"
        // beside two names with a single comma. With nothing ticked both texts are empty, and the
        // block is still called.
        ids += s.study_id + QLatin1Char(',');
    }
    if (m_select) {
        m_select(m_seleData, names.join(QLatin1Char(',')), ids);
    }
}
