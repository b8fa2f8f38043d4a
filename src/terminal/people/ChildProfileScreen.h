#pragma once
// A cared-for child's profile: sex, birthday and parent, and the school, class and student
// number of a child at a school. A parent corrects the sex and the birthday here and goes on
// to the child's student account.
#include "platform/TableView.h"
#include "terminal/model/TerminalRows.h"
#include "ui/FormScreen.h"

#include <functional>

class DatePanelView;
class WriteFlow;

class ChildProfileScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit ChildProfileScreen(QWidget* parent = nullptr);

    void setStudentModel(const CaredChildModel& model) { m_studentModel = model; }
    const CaredChildModel& studentModel() const { return m_studentModel; }
    // Told after a successful change.
    void setDelegate(std::function<void()> delegate) { m_delegate = std::move(delegate); }

    // The birthday as shown: an exact eight-digit yyyyMMdd as yyyy-MM-dd, none as
    // "没有生日数据", anything else as received.
    static QString birthdayText(const QString& birth);

    TableView* tableView() const { return m_tableView; }
    // The value shown in a row (section 0: sex, birthday, parent; 1: school, class, number).
    QString valueText(int section, int row) const;
    DatePanelView* dateView() const { return m_dateView; }
    bool isDateViewShowing() const;

    // A tap on a row; only a parent outside the demo account changes anything.
    void selectRow(int section, int row);
    // Sends 7/42 with the given birthday text ("yyyy-MM-dd") or sex text; either may be empty,
    // and then the value last pressed goes again.
    void networkWithChangeMaterial(const QString& birth, const QString& gender);
    void navBarButtonItemAction(QObject* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    bool mayChange() const;
    void showDatePanel();

    CaredChildModel m_studentModel;
    std::function<void()> m_delegate;
    TableView* m_tableView = nullptr;
    QList<QStringList> m_midLabelText;
    DatePanelView* m_dateView = nullptr;
    WriteFlow* m_changeFlow = nullptr;
    // The birthday and sex of the last press that the service may hold (a change under way, or
    // one whose answer was lost); empty: the row's. A change sends both, so that one of the
    // other value does not undo it.
    QString m_pressedBirth;
    QString m_pressedGender;
};
