#pragma once
// The one compose screen on which a teacher writes a class activity, a homework or a school
// notice, new or as a change to one already published: title and content, up to five
// pictures, classes, subject or recipients, planned publish time and an SMS copy. "完成" checks
// the entries, offers to defuse sensitive words, uploads the pictures and sends; a failed send
// keeps everything the teacher typed and chose for another try. Each kind (messages/ComposeKinds)
// sends and loads its own posts.
#include "messages/ComposeClassChooserScreen.h"
#include "messages/ComposeHeaderView.h"
#include "messages/ComposeKinds.h"
#include "messages/CustomGroupModel.h"
#include "messages/DetailActivityModel.h"
#include "session/TeacherSharedSelections.h"
#include "ui/FormScreen.h"
#include "ui/PictureStripView.h"
#include "write/WriteFlow.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "ui/DataButton.h"
class ListScreenKit;
class ComposeScreen;
class ComposeTable;
class QLineEdit;
class QTextEdit;
class TableView;

class ComposeScreenDelegate
{
public:
    virtual ~ComposeScreenDelegate() = default;
    // A homework or notice was published or changed and the screen has closed itself.
    virtual void PublishViewController_didFinish(ComposeScreen* vc) { Q_UNUSED(vc) }
};

class ComposeScreen : public FormScreen, public ComposeClassChooserDelegate
{
    Q_OBJECT
    Q_PROPERTY(int controllerType READ controllerType WRITE setControllerType)
    Q_PROPERTY(int publishType READ publishType WRITE setPublishType)
    Q_PROPERTY(int mes_id READ mes_id WRITE setMes_id)
public:
    // Other screens open it by this name and set the three properties before pushing it.
    static QString storyboardName() { return QStringLiteral("Notification"); }
    static QString identifier() { return QStringLiteral("PublishViewController"); }
    // Posted (object none) after a new activity was published, answered or found by the look-up
    // after a lost answer, and after one whose answer was lost.
    static QString publishSuccessNotification() { return QStringLiteral("publishSuccess"); }

    explicit ComposeScreen(QWidget* parent = nullptr);
    ~ComposeScreen() override;

    // 0 activity, 1 homework, 2 school notice.
    int controllerType() const { return m_controllerType; }
    void setControllerType(int type) { m_controllerType = type; }
    // 0 new, 1 change of mes_id.
    int publishType() const { return m_publishType; }
    void setPublishType(int type) { m_publishType = type; }
    int mes_id() const { return m_mes_id; }
    void setMes_id(int id) { m_mes_id = id; }
    // Not owned; a closed delegate screen is never called.
    void setDelegate(ComposeScreenDelegate* delegate);

    // What the screen holds (for its choosers, its send and tests).
    QStringList filterArrays() const { return m_filterArrays; }
    QString chooseGradeId() const { return m_chooseGradeId; }
    QString chooseGradeName() const { return m_chooseGradeName; }
    QString saveChooseCustomGroups() const { return m_saveChooseCustomGroups; }
    int getterType() const { return m_getterType; }
    bool saveNeedPushMessage() const { return m_saveNeedPushMessage; }
    QString saveInputTitle() const { return m_saveInputTitle; }
    QString saveInputContext() const { return m_saveInputContext; }
    QString saveDateString() const { return m_saveDateString; }
    QList<QImage> saveChooseImages() const { return m_saveChooseImages; }
    int blockSuccess() const { return m_blockSuccess; }
    bool isLoadFailed() const { return m_loadFailed; }
    TableView* tableView() const { return m_tableView; }
    PictureStripView* addimage() const { return m_addimage; }
    DataButton* checkButton() const { return m_checkButton; }
    QLineEdit* titleField() const;
    QTextEdit* contextView() const;

    // The choices as the choosers hand them over.
    void setInputTitle(const QString& title) { m_saveInputTitle = title; }
    void setInputContext(const QString& text) { m_saveInputContext = text; }
    void setPublishTime(const QDateTime& picked);
    void takeSubjects(const QString& ids, const QString& text);
    void takeRecipients(const QString& ids, const QString& text, bool parents);
    void takeActivityClasses(const TeacherSharedSelections::ClassList& classes, int flag);

    // The checks before a send: the first failing one's message, empty when all pass.
    QString teacherChoiceProblem();
    // The write flow "完成" runs: checks, sensitive words, pictures, one send at a time.
    WriteFlow* writeFlow() const { return m_flow; }
    // Whether the chosen classes are exactly the teacher's (every class); as many other
    // classes, or repeated ids, are those classes. The choice itself is left as it was made.
    bool choosesEveryClass() const;

    void publishHomeworkSelectClass(ComposeClassChooserScreen* vc,
                                    const QVariantList& classModelArray, const QString& classNames,
                                    const QString& classIDs,
                                    const QList<IndexPath>& selectRows) override;
    void navBarButtonItemAction(QObject* sender) override;
    // The row actions.
    void changeClass();
    void changeSubject();
    void ActivityJumpObject();
    void selfSetUpDatePickView();

protected:
    void viewDidLoad() override;

private:
    // The table shows and edits the draft kept here.
    friend class ComposeTable;

    // The time a post plans to go out when none was chosen or loaded.
    static QString nowText();
    void preloadForEditing();
    void preloadFinished();
    void preloadFailed();
    // Loads the record of mes_id through the kind's loader; a failure says so on the screen.
    void loadRecord(std::function<void(const QVariantMap& fields)> fill);
    void requestActivityDetail();
    void fillActivity();
    void requestNotificationDetail();
    void requestHomeworkDetail();
    void fillHomework(const QVariantMap& homework);
    void setUpWriteFlow();
    // "完成": the write flow's press, once what it sends can be known.
    void press();
    // The kind can send, and this is a new post or a change.
    bool canSend() const;
    // The last send went out and no answer has come, in its wait or since: the post or its
    // change may be on the service.
    bool mayBeOnService() const;
    void writeDraft(const UploadedPictures& pictures, WriteBlock done);
    // The post as the screen's kind sends it.
    ComposeDraft draft(const UploadedPictures& pictures) const;
    // A post the service took, as its answer said or as the look-up after a lost answer found
    // it, ends here alike: the list of its kind reloads and the screen closes.
    void published();
    // A new activity that is or may be on the service: the activity list reloads its first page.
    void tellNewActivity();
    void sendFailed();
    void setBackEnabled(bool enabled);
    void reload();

    int m_controllerType = 0;
    int m_publishType = 0;
    int m_mes_id = 0;
    // The post mes_id names was made by an earlier press of this form, which then became its
    // editor: to the lists it is still a new post.
    bool m_madeHere = false;
    ComposeScreenDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;

    std::unique_ptr<ComposeTable> m_table;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    QPointer<ComposeHeaderView> m_headerView;
    QPointer<PictureStripView> m_addimage;
    QPointer<DataButton> m_checkButton;
    std::optional<QDateTime> m_saveChooseDate;
    QString m_saveDateString;
    bool m_publishedNow = false;
    QList<QImage> m_saveChooseImages;
    TeacherSharedSelections::ClassList m_saveChooseGrade;
    QString m_chooseGradeName;
    QString m_chooseGradeId;
    QStringList m_filaNameImages;
    QStringList m_filterArrays;
    bool m_saveNeedPushMessage = false;
    int m_getterType = 0;
    QString m_saveChooseCustomGroups;
    QString m_saveInputTitle;
    QString m_saveInputContext;
    std::shared_ptr<DetailActivityModel> m_detailModel;
    QList<std::shared_ptr<CustomGroupModel>> m_customGroupModels;
    bool m_dontChooseDatePubliesh = false;
    int m_modify = 0;
    int m_blockSuccess = 0;
    QStringList m_teacherPermissionAllGrade;
    bool m_loadFailed = false;
    WriteFlow* m_flow = nullptr;
};
