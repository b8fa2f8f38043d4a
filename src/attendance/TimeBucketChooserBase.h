#pragma once
// The body of the two time-bucket choosers: one check-box row per bucket of the shared list
// (the first row, "全部时段", stands for all). Flags are set on the shared buckets, so the
// next opening shows the last confirmed choice; back puts back a deep copy taken on entry.
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QPointer>
#include <functional>
#include <optional>

class ListScreenKit;

class TimeBucketChooserBase : public BaseScreen,
                              protected TableViewDataSource,
                              protected TableViewDelegate
{
    Q_OBJECT
public:
    // No list (daily chooser without buckets), or the chosen buckets.
    using ChooseBlock =
        std::function<void(const std::optional<TeacherSharedSelections::TimeList>& buckets)>;
    static constexpr int kNoRow = 9999;

    void returnChooseTimeIV(ChooseBlock block) { m_block = std::move(block); }

    TableView* tableView() const { return m_tableView; }
    TeacherSharedSelections::TimeList trueArrays() const { return m_trueArrays; }
    int lastRow() const { return m_lastRow; }
    bool isEmptyPictureShown() const;

    void navBarButtonItemAction(QObject* sender) override;
    std::optional<TeacherSharedSelections::TimeList> saveChooseTime() const;

protected:
    // type 0 daily (TPermissionTimeIV, requested when missing), 2 dormitory.
    TimeBucketChooserBase(qint64 type, QWidget* parent);

    void viewDidLoad() override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    bool isDaily() const { return m_type == 0; }
    void takeRows(const TeacherSharedSelections::TimeList& rows);

    qint64 m_type;
    bool m_rowsTaken = false;
    TableView* m_tableView = nullptr;
    ListScreenKit* m_kit = nullptr;
    TeacherSharedSelections::TimeList m_trueArrays;
    TeacherSharedSelections::TimeList m_comeIvSaveLastOriginals;
    int m_lastRow = kNoRow;
    ChooseBlock m_block;
};
