#pragma once
// The teacher's classes as tiles: a tile's check box takes the whole class, a tap on the tile
// opens its students, and the all-classes box takes every class. "完成" confirms the choice into
// the selection holder (after any class's student list still on its way has arrived) and tells
// the opener the chosen students.
#include "growth/record/GrowthChoiceHolder.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include "growth/record/GrowthClassTileView.h"
#include "ui/DataButton.h"

#include <QScrollArea>

class GrowthClassChooserScreen : public FormScreen
{
    Q_OBJECT
public:
    // The chosen students and their uids each followed by "," ("" for none).
    using Delegate =
        std::function<void(const QList<ClassStudentModel>& students, const QString& ids)>;

    explicit GrowthClassChooserScreen(QWidget* parent = nullptr);
    ~GrowthClassChooserScreen() override;

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    void setIsCanUnStudent(int can) { m_isCanUnStudent = can; }

    const GrowthSelection& selectStudents() const { return m_selectStudents; }
    const QStringList& selectClass() const { return m_selectClass; }
    DataButton* allSelectButton() const { return m_allSelectButton; }
    GrowthClassTileView* tile(const QString& classId) const;
    QList<GrowthClassTileView*> tiles() const;
    bool isWaitingForStudents() const { return m_waitingToFinish; }
    int pendingFetches() const { return int(m_pending.size()); }

    void process_classView(GrowthClassTileView* tile, int type);
    void selectAllClass();
    void finishSelect();

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    void loadClasses();
    void darwClassView();
    void takeWholeClass(GrowthClassTileView* tile);
    void studentsReturned(const QList<ClassStudentModel>& selected, int allNumber,
                          int selectedNumber);
    void applyBoxRule();
    void fetchEnded(const QString& classId);

    Delegate m_delegate;
    int m_isCanUnStudent = 0;
    GrowthSelection m_selectStudents;
    QList<HomeworkClassModel> m_classModelArray;
    QStringList m_selectClass;
    QPointer<QScrollArea> m_scrollView;
    QPointer<DataButton> m_allSelectButton;
    QPointer<GrowthClassTileView> m_signView;
    QSet<QString> m_pending;
    bool m_waitingToFinish = false;
    quint64 m_studentsWait = 0; // the overlay's wait while m_waitingToFinish
};
