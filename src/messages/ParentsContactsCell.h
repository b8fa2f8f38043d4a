#pragma once
// The row of one contact on the contact lists: a round head picture (tapped, it opens the big
// picture), the name, the student's name or the teacher's role, the phone number, an arrow
// that shows whether the contact's action row is open, and, on the pickers, a check box.
#include "messages/ParentContactsInfoModel.h"
#include "messages/TeacherContactsInfo.h"
#include "platform/IndexPath.h"
#include "platform/TableViewCell.h"

#include <QLabel>
#include <functional>

class Button;
class ImageView;
class ParentsContactsCell;

class ParentsContactsCellDelegate
{
public:
    virtual ~ParentsContactsCellDelegate() = default;
    // The check box was tapped; it has already changed its state.
    virtual void parentContactsCell(ParentsContactsCell* cell, Button* touchSelectedBtn) = 0;
};

class ParentsContactsCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("parentsContactsCell");
    static constexpr int kHeight = 86;

    explicit ParentsContactsCell(QWidget* parent = nullptr);

    QLabel* nameLbl() const { return m_nameLbl; }
    QLabel* teacherNameLbl() const { return m_teacherNameLbl; }
    QLabel* positionLbl() const { return m_positionLbl; }
    QLabel* phoneNumLbl() const { return m_phoneNumLbl; }
    Button* statusBtn() const { return m_statusBtn; }
    Button* selectedBtn() const { return m_selectedBtn; }
    ImageView* icomImg() const { return m_icomImg; }

    // 0: colleague layout (name and phone); 1: a parent's teachers (name, role, phone);
    // 2: parents. Set before the contact.
    int showType() const { return m_showType; }
    void setShowType(int type) { m_showType = type; }
    // Room kept free at the right edge (a letter index lies over it).
    void setRightInset(int inset);
    // Pickers show the check box in place of the arrow.
    void setChoosing(bool choosing);

    void setModel(const ParentContactsInfoModel& model);
    void setTeacherContactsModel(const TeacherContactsInfo& model);
    bool hasTeacherContact() const { return m_hasTeacher; }
    const ParentContactsInfoModel& model() const { return m_model; }
    const TeacherContactsInfo& teacherContactsModel() const { return m_teacher; }

    // Whether the contact's action row is open: the arrow turns and the separator hides.
    bool isSelected() const { return m_isSelected; }
    void changeState();
    void setOpen(bool open);

    void showBigImage();
    void selectedBtnSelected();

    ParentsContactsCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(ParentsContactsCellDelegate* delegate) { m_delegate = delegate; }
    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath& path) { m_indexPath = path; }

    // The picture shown for a contact without one.
    static QImage defaultHead();
    static constexpr int kMargin = 15;

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHead(const QString& img);

    ImageView* m_icomImg;
    QLabel* m_nameLbl;
    QLabel* m_teacherNameLbl;
    QLabel* m_positionLbl;
    QLabel* m_phoneNumLbl;
    Button* m_statusBtn;
    Button* m_selectedBtn;
    ParentContactsInfoModel m_model;
    TeacherContactsInfo m_teacher;
    bool m_hasTeacher = false;
    bool m_isSelected = false;
    bool m_choosing = false;
    int m_showType = 0;
    int m_rightInset = kMargin;
    ParentsContactsCellDelegate* m_delegate = nullptr;
    IndexPath m_indexPath;
};
