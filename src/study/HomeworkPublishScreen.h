#pragma once
// The teacher's own screen for publishing a homework to a class from its day list, or changing
// one: day, classes, subjects the classes share, text, pictures, time and an SMS copy. The
// service's acceptance is reported to the delegate and closes the screen; a refusal keeps
// everything for another try.
#include "messages/ComposeClassChooserScreen.h"
#include "study/HomeworkDayScreen.h"
#include "study/HomeworkDetailsModel.h"
#include "study/SharedSubjectsView.h"
#include "ui/DatePanelView.h"
#include "ui/FormScreen.h"
#include "ui/MonthGridDelegate.h"
#include "ui/MonthGridView.h"
#include "ui/PictureStripView.h"
#include "write/RecordSearch.h"
#include "write/WriteFlow.h"

#include <QPointer>
#include <optional>

class QCheckBox;
class QPushButton;
class QTextEdit;

class HomeworkPublishScreen : public FormScreen,
                              public MonthGridDelegate,
                              public ComposeClassChooserDelegate
{
    Q_OBJECT
public:
    static QString storyboardName() { return QStringLiteral("Homework"); }
    static QString identifier() { return QStringLiteral("PublishHomework_Main_VC"); }
    static QString placeholder() { return QStringLiteral("请输入作业详情"); }

    explicit HomeworkPublishScreen(QWidget* parent = nullptr);

    void setDelegate(ModifyHomeworkDelegate* delegate, QObject* delegateObject);
    void setClass_name(const QString& name) { m_class_name = name; }
    void setClass_id(const QString& ids) { m_class_id = ids; }
    // Stores the id and loads that homework at once.
    void setHomework_ID(const QString& id);
    void setIsModifyHomework(bool modify) { m_isModifyHomework = modify; }

    QString classids() const { return m_classids; }
    QString classNames() const { return m_classNames; }
    QString subjectIDs() const { return m_subjectIDs; }
    QString subjectNames() const { return m_subjectNames; }
    QString date() const { return m_date; }
    QString time() const { return m_time; }
    // The teacher picks the day or the time.
    void setDate(const QString& date)
    {
        m_date = date;
        m_dayChosen = true;
        refresh();
    }
    void setTime(const QString& time)
    {
        m_time = time;
        m_timeChosen = true;
        refresh();
    }
    // The base's text-view callbacks stay callable next to this accessor of the same name.
    using FormScreen::textView;
    QTextEdit* textView() const { return m_textView; }
    QCheckBox* pushButton() const { return m_pushButton; }
    PictureStripView* addimage() const { return m_addimage; }
    SharedSubjectsView* subjectView() const { return m_subjectView; }
    MonthGridView* dateView() const { return m_dateView; }

    void chooseDay();
    void chooseClasses();
    void chooseSubjects();
    void chooseTime();
    // "完成": the write flow's checks, sensitive words, pictures and one send at a time.
    void pressProcess();
    WriteFlow* writeFlow() const { return m_flow; }
    void takeSubjects(const QString& names, const QString& ids);

    void navBarButtonItemAction(QObject* sender) override;
    void calendarSelectDate(MonthGridView* calendar, const QString& date) override;
    void publishHomeworkSelectClass(ComposeClassChooserScreen* vc,
                                    const QVariantList& classModelArray, const QString& classNames,
                                    const QString& classIDs,
                                    const QList<IndexPath>& selectRows) override;

protected:
    void viewDidLoad() override;
    // A return typed in the homework text ends its editing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool panelShown(QWidget* panel) const;
    void refresh();
    void networkWithDetails();
    void setUpWriteFlow();
    // The day and time as sent, and how much of them the teacher chose.
    QString planTime() const;
    RecordSearch::Planned planned() const;
    // What a change writes: its homework (none for a new one).
    QString subject() const;
    // The last send's answer is still missing: the homework or its change may be on the
    // service.
    bool mayBeOnService() const;
    void writeHomework(const UploadedPictures& pictures, WriteBlock done);
    // The publish or change context the form sends to classIds with the pictures at addresses.
    QVariantMap publishContextFor(const QString& classIds, const QStringList& addresses) const;
    // The pictures to upload: those added here. Notes the strip's entries for the write.
    QList<QImage> takePictures();
    // Every picture's address in the strip's order: kept ones as they were, added ones as
    // uploaded.
    QStringList pictureAddresses(const UploadedPictures& uploaded) const;

    ModifyHomeworkDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    QString m_class_name;
    QString m_class_id;
    QString m_homework_ID;
    bool m_isModifyHomework = false;
    // The homework changed was made by an earlier press of this form, which then became its
    // editor.
    bool m_madeHere = false;
    QString m_classids;
    QString m_classNames;
    QString m_subjectIDs;
    QString m_subjectNames;
    QString m_date;
    QString m_time;
    // The teacher picked the day, the time (or the homework changed was loaded with them). Not
    // picked, they are what the form filled in as it opened: the press's moment, not what tells
    // the homework apart.
    bool m_dayChosen = false;
    bool m_timeChosen = false;
    // The strip's server addresses when the write began (empty for pictures added here).
    QStringList m_keptAddresses;
    std::optional<HomeworkDetailsModel> m_detailsModel;
    WriteFlow* m_flow = nullptr;
    QPushButton* m_dayRow = nullptr;
    QPushButton* m_classRow = nullptr;
    QPushButton* m_subjectRow = nullptr;
    QPushButton* m_timeRow = nullptr;
    QTextEdit* m_textView = nullptr;
    QCheckBox* m_pushButton = nullptr;
    QPointer<PictureStripView> m_addimage;
    QPointer<SharedSubjectsView> m_subjectView;
    QPointer<MonthGridView> m_dateView;
    QPointer<DatePanelView> m_timeView;
};
