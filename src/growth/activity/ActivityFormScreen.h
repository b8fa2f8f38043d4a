#pragma once
// The form both activity screens share (a new activity and a change): classes, who may see
// it, custom groups, title and content, up to five pictures, the SMS box and the planned time;
// "完成" runs the checks in order, the sensitive-word question, the picture upload and the
// write through the write flow. The two screens differ in how they start, what they send and
// what follows.
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/AudienceCell.h"
#include "messages/CustomGroupModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"
#include "ui/PictureStripView.h"
#include "write/PictureUpload.h"

#include <QDateTime>
#include <QPointer>
#include <optional>

class DatePanelView;
class ListScreenKit;
class ActivityTextCell;
class TableView;
class WriteFlow;

class ActivityFormScreen : public BaseScreen,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public PictureStripViewDelegate
{
    Q_OBJECT
public:
    explicit ActivityFormScreen(QWidget* parent = nullptr);
    ~ActivityFormScreen() override;

    TableView* tableView() const { return m_tableView; }
    WriteFlow* flow() const { return m_flow; }
    PictureStripView* addimage() const { return m_addimage; }
    QString chooseClassStr() const { return m_chooseClassStr; }
    QString chooseClassIds() const { return m_chooseClassIds; }
    int saveType() const { return m_saveType; }
    QString titleStr() const { return m_titleStr; }
    QString contextStr() const { return m_contextStr; }
    QString saveDateString() const { return m_saveDateString; }
    QString saveChooseCustomGroups() const { return m_saveChooseCustomGroups; }
    bool saveNeedPushMessage() const { return m_saveNeedPushMessage; }
    std::shared_ptr<IdentityChooseModel> identityModel() const { return m_identityModel; }
    QList<std::shared_ptr<CustomGroupModel>> customGroupModels() const
    {
        return m_customGroupModels;
    }

    // What the class chooser hands back.
    void classesChosen(const TeacherSharedSelections::ClassList& classes);
    // The date picker's choice, as its "确认" gives it.
    void timePicked(const QDateTime& date);
    // Opens the date picker over the form.
    DatePanelView* selfSetUpDatePickView();
    // The "推送短信" box.
    void isPushMessageButtonClick();
    // "完成".
    bool publish();

    // The draft the write sends, with the pictures' addresses.
    ActivityDraft draft(const QString& pictureUrls) const;

    void navBarButtonItemAction(QObject* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void pictureStripHeightChanged(PictureStripView* view, qreal height,
                                   const QVariantList& imageArray,
                                   const QVariantList& imageNamesArray) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

    // What differs between the two screens.
    virtual QString chooserSegue() const = 0;
    virtual void prepareChooser(class ActivityFormClassChooserScreen* chooser);
    // Seconds added to a picked time (the new activity's minute of grace).
    virtual int pickedTimeGrace() const = 0;
    // Whether rule 7 (a planned time not in the past) applies now.
    virtual bool checksPlannedTime() const { return true; }
    virtual void sendWrite(const ActivityDraft& draft, WriteBlock done) = 0;
    virtual void afterDone() = 0;
    // Whether "ids" says "all of the teacher's classes" when exactly those are chosen.
    virtual bool sendsAllAsEmpty() const = 0;
    // Whether the class row, after a choice, shows every name followed by "," (the last one's
    // too) rather than the names joined by ",".
    virtual bool keepsLastCommaOfClassNames() const { return false; }
    // Whether "完成" may start the write now; a screen that may not says why itself.
    virtual bool readyToWrite() { return true; }

    // Filling the form from a loaded activity.
    void setChooseClass(const QString& names, const QString& ids);
    void setVisibility(bool students, bool parents, bool teachers, int saveType);
    void setGroupsFromIds(const QString& groupIds);
    void setTexts(const QString& title, const QString& content);
    void setPushMessage(bool on) { m_saveNeedPushMessage = on; }
    void setDateString(const QString& text) { m_saveDateString = text; }
    void setPictureAddresses(const QString& addresses);
    void loadCustomGroups(std::function<void()> then);
    void reload();
    bool timePickedHere() const { return m_saveChoodate.has_value(); }

private:
    void buildFlow();
    QString pictureText(const UploadedPictures& uploaded) const;
    QList<QImage> picturesToUpload() const;

    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    WriteFlow* m_flow = nullptr;
    QString m_chooseClassStr = QStringLiteral("请选择班级");
    QString m_chooseClassIds;
    int m_saveType = 0;
    std::shared_ptr<IdentityChooseModel> m_identityModel = std::make_shared<IdentityChooseModel>();
    QList<std::shared_ptr<CustomGroupModel>> m_customGroupModels;
    QString m_saveChooseCustomGroups;
    qreal m_xxx = 0;
    QString m_titleStr;
    QString m_contextStr;
    QPointer<PictureStripView> m_addimage;
    QVariantList m_saveChooseImages;
    int m_signH = 0;
    bool m_saveNeedPushMessage = false;
    std::optional<QDateTime> m_saveChoodate;
    QString m_saveDateString = QStringLiteral("请选择发布时间");
    // Which text the sensitive-word question is about: the title first, then the content.
    bool m_sensitiveTitle = true;
};
