#pragma once
// The check-box chooser of the compose screen's second row: in type 0 the subjects all chosen
// classes have in common, in type 1 the recipients (parents and the teacher's custom groups).
// It hands its result back once, on "完成".
#include "messages/SubjectEntry.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <functional>

#include "messages/SubjectCheckGridView.h"
#include "ui/DataButton.h"
class ListScreenKit;
class TableView;

class SubjectChooserScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // ids (each followed by ",", none when nothing is ticked), display text, parents ticked.
    using FinishBlock =
        std::function<void(const QString& ids, const QString& text, bool isParents)>;

    static QString storyboardName() { return QStringLiteral("GGHomework"); }
    static QString identifier() { return QStringLiteral("CGHomework_Subject_ViewController"); }

    explicit SubjectChooserScreen(QWidget* parent = nullptr);
    // The scene with its title and type (0 subjects of classes, 1 recipients).
    static SubjectChooserScreen* homework_SubjectWithTitle(const QString& title, int type);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    bool isParents() const { return m_isParents; }
    void setIsParents(bool isParents) { m_isParents = isParents; }
    QString select_groupStr() const { return m_select_groupStr; }
    void setSelect_groupStr(const QString& ids) { m_select_groupStr = ids; }
    QString class_ids() const { return m_class_ids; }
    void setClass_ids(const QString& ids) { m_class_ids = ids; }
    void didFinishSelected(FinishBlock block) { m_finishBlock = std::move(block); }

    SubjectEntries objectModel_arr() const { return m_objectModel_arr; }
    bool network_finish() const { return m_network_finish; }
    TableView* tableView() const { return m_tableView; }
    SubjectCheckGridView* grid() const { return m_grid; }
    // The header button of the tag (200 select-all, 300 parents) while it is shown.
    DataButton* headerButton(int tag) const;

    void navBarButtonItemAction(QObject* sender) override;
    void pressAllSelected(DataButton* button);

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void network();
    void networkWithSubject();
    void loaded(bool ok, const SubjectEntries& entries);
    bool gridSection(int section) const;

    int m_type = 0;
    bool m_isParents = false;
    QString m_select_groupStr;
    QString m_class_ids;
    SubjectEntries m_objectModel_arr;
    FinishBlock m_finishBlock;
    bool m_network_finish = false;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    QPointer<SubjectCheckGridView> m_grid;
    QHash<int, QPointer<DataButton>> m_headerButtons;
};
