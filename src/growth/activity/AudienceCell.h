#pragma once
// Who may see an activity: three toggles (students, parents, teachers) reported as three
// digits "SPT", each 0 or 1, which the forms read as a base-2 number (students 4, parents 2,
// teachers 1). The choice lives in the screen's model, so it survives the cell's reuse.
#include "platform/TableViewCell.h"

#include <functional>
#include <memory>

class Button;
class TableView;

struct IdentityChooseModel {
    bool studentChoose = false;
    bool gennerChoose = false;
    bool teacherChoose = false;
};

class AudienceCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("IdentityChooseTableViewCell"); }
    explicit AudienceCell(QWidget* parent = nullptr);
    static AudienceCell* identityChooseCellWithTableView(TableView* tableView);

    // Shows the model's flags; reports nothing.
    void setStatus(std::shared_ptr<IdentityChooseModel> status);
    void returnIdentityString(std::function<void(const QString&)> block)
    {
        m_block = std::move(block);
    }
    QString allStr() const { return m_allStr; }

    Button* studentIdentityBtn() const { return m_student; }
    Button* genearchIdentityBtn() const { return m_genearch; }
    Button* teacherIdentityBtn() const { return m_teacher; }

    // The digits as a number: "110" is 6.
    static int valueOf(const QString& digits);

protected:
    void layoutSubviews() override;

private:
    void toggle(Button* button, bool IdentityChooseModel::*flag);
    void getAllsecttt();

    std::shared_ptr<IdentityChooseModel> m_status;
    Button* m_student = nullptr;
    Button* m_genearch = nullptr;
    Button* m_teacher = nullptr;
    QString m_allStr = QStringLiteral("0");
    std::function<void(const QString&)> m_block;
};
