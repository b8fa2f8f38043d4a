#pragma once
// The panel of subjects that every chosen class has, in the school's order, as check boxes
// under the title "选择科目" with "全选"; reports the ticked subjects when asked to finish. When
// the classes share none, or the subjects could not be loaded, it says so and offers to choose
// again, which reports what is ticked.
#include "study/SubjectModel.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class SharedSubjectsView : public QWidget
{
    Q_OBJECT
public:
    // The ticked subjects: names joined by ",", ids each followed by ",".
    using SelectBlock = std::function<void(const QList<SubjectModel>& models, const QString& names,
                                           const QString& ids)>;

    explicit SharedSubjectsView(QWidget* parent = nullptr);

    // Loads the subjects the classes share (one trailing comma dropped); " " stands for every
    // class the teacher may use.
    void setClassids(const QString& classids);
    QString classids() const { return m_classids; }
    // Ids to show ticked, comma-separated.
    void setSubjectString(const QString& ids);
    void subjectViewSelect(SelectBlock block) { m_select = std::move(block); }
    // Reports the ticked subjects; also what "重新选择" does.
    void didFinish();

    QList<SubjectModel> dataSource() const { return m_dataSource; }
    // The ticked subjects in the order they are reported: those ticked when the list came, in
    // the list's order, then each later tick.
    QList<SubjectModel> seleData() const { return m_seleData; }
    QCheckBox* allSeleButton() const { return m_allSeleButton; }
    QList<QCheckBox*> boxes() const { return m_boxes; }
    QLabel* emptyLabel() const { return m_emptyLabel; }

private:
    void loadSubjects(quint64 generation);
    void rebuild();
    void ticked(const SubjectModel& subject, bool on);
    // The boxes and "全选" as seleData says.
    void showTicks();

    QString m_classids;
    QStringList m_seleStringArray;
    QList<SubjectModel> m_dataSource;
    QList<SubjectModel> m_seleData;
    QList<QCheckBox*> m_boxes;
    QWidget* m_header = nullptr;
    QCheckBox* m_allSeleButton = nullptr;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QPushButton* m_againButton = nullptr;
    SelectBlock m_select;
    quint64 m_generation = 0;
};
