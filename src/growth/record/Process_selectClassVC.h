#pragma once
// The teacher's classes as tiles: a tile's check box takes the whole class, a tap on the tile
// opens its students, and the all-classes box takes every class. "完成" confirms the choice into
// the selection holder (after any class's student list still on its way has arrived) and tells
// the opener the chosen students.
#include "growth/record/GrowthProcess_Single.h"
#include "ui/GGViewController.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include "growth/record/Process_classView.h"
#include "ui/GGButton.h"

#include <QScrollArea>

class Process_selectClassVC : public GGViewController
{
    Q_OBJECT
public:
    // The chosen students and their uids each followed by "," ("" for none).
    using Delegate =
        std::function<void(const QList<Process_studentModel>& students, const QString& ids)>;

    explicit Process_selectClassVC(QWidget* parent = nullptr);
    ~Process_selectClassVC() override;

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    void setIsCanUnStudent(int can) { m_isCanUnStudent = can; }

    const GrowthSelection& selectStudents() const { return m_selectStudents; }
    const QStringList& selectClass() const { return m_selectClass; }
    GGButton* allSelectButton() const { return m_allSelectButton; }
    Process_classView* tile(const QString& classId) const;
    QList<Process_classView*> tiles() const;
    bool isWaitingForStudents() const { return m_waitingToFinish; }
    int pendingFetches() const { return int(m_pending.size()); }

    void process_classView(Process_classView* tile, int type);
    void selectAllClass();
    void finishSelect();

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    void loadClasses();
    void darwClassView();
    void takeWholeClass(Process_classView* tile);
    void studentsReturned(const QList<Process_studentModel>& selected, int allNumber,
                          int selectedNumber);
    void applyBoxRule();
    void fetchEnded(const QString& classId);

    Delegate m_delegate;
    int m_isCanUnStudent = 0;
    GrowthSelection m_selectStudents;
    QList<HomeworkClassModel> m_classModelArray;
    QStringList m_selectClass;
    QPointer<QScrollArea> m_scrollView;
    QPointer<GGButton> m_allSelectButton;
    QPointer<Process_classView> m_signView;
    QSet<QString> m_pending;
    bool m_waitingToFinish = false;
};
