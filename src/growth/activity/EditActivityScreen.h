#pragma once
// A change of a teacher's activity still under review: the activity form filled from the
// activity (the custom groups first, then 9/2) and sending 9/7 with its id. A planned time
// not picked again here stays as loaded; pictures of the activity not loaded yet are sent by
// their addresses.
#include "growth/activity/ActivityFormScreen.h"

class EditActivityScreen : public ActivityFormScreen
{
    Q_OBJECT
public:
    explicit EditActivityScreen(QWidget* parent = nullptr);

    void setMes_id(int value) { m_mes_id = value; }
    int mes_id() const { return m_mes_id; }
    const std::optional<ActivityDetail>& detailModel() const { return m_detail; }

    // The stored visibility ("obj_type") as the form's three flags and value.
    void reloadIndentityChoose(int objType);

protected:
    void viewDidLoad() override;
    QString chooserSegue() const override { return QStringLiteral("goEditerChooseClass"); }
    void prepareChooser(ActivityFormClassChooserScreen* chooser) override;
    int pickedTimeGrace() const override { return 0; }
    bool checksPlannedTime() const override { return timePickedHere(); }
    void sendWrite(const ActivityDraft& draft, WriteBlock done) override;
    void afterDone() override;
    bool sendsAllAsEmpty() const override { return false; }
    bool keepsLastCommaOfClassNames() const override { return true; }
    bool readyToWrite() override;

private:
    void load();
    void initializeDataSource(std::function<void(bool)> loaded);
    void fill(const ActivityDetail& detail);

    int m_mes_id = 0;
    std::optional<ActivityDetail> m_detail;
    // 9/2 failed: the form holds no activity to change until it loads again.
    bool m_loadFailed = false;
};
