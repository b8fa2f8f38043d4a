/*
 * Keeps a working copy of the three filter values while the teacher edits them. The opener fills
 * date, buckets and classes and leaves a callback before the form is shown. The table rows lead to
 * the choosers through prepareForSegue, and queryButtonAction ends the round by calling back with
 * the values held at that moment.
 */
#pragma once
// The teacher's daily attendance query form: date, time bucket and classes, each picked on its
// own chooser; the query button hands the three back to the results screen and closes.
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QDateTime>
#include <QPushButton>
#include <QStringList>
#include <functional>

// The table interfaces are protected bases, so code outside the class hierarchy cannot use the
// form as a data source or delegate.
class DailyQueryScreen : public BaseScreen,
                         protected TableViewDataSource,
                         protected TableViewDelegate
{
    Q_OBJECT
public:
    using FilterBlock =
        std::function<void(const QString& date, const TeacherSharedSelections::ClassList& classes,
                           const TeacherSharedSelections::TimeList& buckets)>;

    explicit DailyQueryScreen(QWidget* parent = nullptr);

    QString dateStr() const { return m_dateStr; }
    void setDateStr(const QString& date) { m_dateStr = date; }
    TeacherSharedSelections::TimeList saveTimeIv() const { return m_saveTimeIv; }
    void setSaveTimeIv(const TeacherSharedSelections::TimeList& buckets) { m_saveTimeIv = buckets; }
    TeacherSharedSelections::ClassList saveClass() const { return m_saveClass; }
    void setSaveClass(const TeacherSharedSelections::ClassList& classes) { m_saveClass = classes; }
    int firstInit() const { return m_firstInit; }
    void setFirstInit(int firstInit) { m_firstInit = firstInit; }
    std::optional<QDateTime> saveDate() const { return m_saveDate; }
    // Replaces any earlier callback; one receiver is kept at a time.
    void returnFilterResule(FilterBlock block) { m_block = std::move(block); }

    QStringList tipsArrays() const { return m_tipsArrays; }
    TableView* tabelView() const { return m_tabelView; }
    QPushButton* queryButton() const { return m_queryButton; }

    // The query button: hands date, classes and buckets back, then closes.
    void queryButtonAction();

protected:
    // DailyResultsScreen fills the form with setProperty under names that have no Q_PROPERTY here.
    // Qt announces such dynamic properties by an event to the object, and this override is where
    // they arrive.
    bool event(QEvent* event) override;
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    static QString classText(const TeacherSharedSelections::ClassList& classes);

    QString m_dateStr;
    // Empty until a day is stored, and separate from the text in m_dateStr; setDateStr does not
    // touch it.
    std::optional<QDateTime> m_saveDate;
    TeacherSharedSelections::TimeList m_saveTimeIv;
    TeacherSharedSelections::ClassList m_saveClass;
    int m_firstInit = 0;
    QStringList m_tipsArrays;
    // Has the same std::function type as DailyResultsScreen::FilterBlock. A QVariant finds its
    // content by type, so change both signatures together.
    FilterBlock m_block;
    TableView* m_tabelView = nullptr;
    QPushButton* m_queryButton = nullptr;
};
