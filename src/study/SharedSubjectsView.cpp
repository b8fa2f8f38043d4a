#include "study/SharedSubjectsView.h"

#include "study/HomeworkRequests.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SharedSubjectsView::SharedSubjectsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("subjectView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 15, 20, 15);
    m_allSeleButton = new QCheckBox(QStringLiteral("全选"), this);
    m_allSeleButton->setObjectName(QStringLiteral("allSeleButton"));
    m_allSeleButton->setStyleSheet(QStringLiteral("color: rgb(47,186,204); font-size: 15px;"));
    layout->addWidget(m_allSeleButton);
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
    connect(m_allSeleButton, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox* box : std::as_const(m_boxes)) {
            box->setChecked(on);
        }
    });
}

void SharedSubjectsView::setClassids(const QString& classids)
{
    m_classids = classids.endsWith(QLatin1Char(',')) ? classids.chopped(1) : classids;
    m_dataSource.clear();
    rebuild();
    m_emptyLabel->hide();
    m_againButton->hide();
    const quint64 generation = ++m_generation;
    QPointer<SharedSubjectsView> self(this);
    HomeworkRequests::homework_network_subjectWithClassIDs(
        this, m_classids, [self, generation](bool ok, const HomeworkRequests::Models& models) {
            if (!self || generation != self->m_generation) {
                return;
            }
            self->m_dataSource.clear();
            for (const auto& m : models) {
                self->m_dataSource.append({m->subjectID, m->subjectName});
            }
            self->rebuild();
            const bool none = self->m_dataSource.isEmpty();
            // A failed load is no proof that the classes share no subject.
            self->m_emptyLabel->setText(ok ? QStringLiteral("所选班级下无相同科目交集!")
                                           : QStringLiteral("科目加载失败，请稍后重试"));
            self->m_emptyLabel->setVisible(none);
            self->m_againButton->setVisible(none);
        });
}

void SharedSubjectsView::setSubjectString(const QString& ids)
{
    m_seleStringArray = ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < m_boxes.size(); ++i) {
        m_boxes.at(i)->setChecked(m_seleStringArray.contains(m_dataSource.at(i).study_id));
    }
}

void SharedSubjectsView::rebuild()
{
    qDeleteAll(m_boxes);
    m_boxes.clear();
    for (const SubjectModel& s : std::as_const(m_dataSource)) {
        auto* box = new QCheckBox(s.study_name, this);
        box->setObjectName(QStringLiteral("subject_%1").arg(s.study_id));
        box->setStyleSheet(QStringLiteral("font-size: 15px; padding: 6px 0;"));
        box->setChecked(m_seleStringArray.contains(s.study_id));
        connect(box, &QCheckBox::toggled, this, [this] {
            bool all = !m_boxes.isEmpty();
            for (QCheckBox* b : std::as_const(m_boxes)) {
                all = all && b->isChecked();
            }
            m_allSeleButton->setChecked(all);
        });
        m_list->addWidget(box);
        m_boxes.append(box);
    }
    m_allSeleButton->setVisible(!m_boxes.isEmpty());
}

void SharedSubjectsView::didFinish()
{
    QList<SubjectModel> ticked;
    QStringList names;
    QString ids;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i)->isChecked()) {
            ticked.append(m_dataSource.at(i));
            names << m_dataSource.at(i).study_name;
            ids += m_dataSource.at(i).study_id + QLatin1Char(',');
        }
    }
    if (m_select) {
        m_select(ticked, names.join(QLatin1Char(',')), ids);
    }
}
