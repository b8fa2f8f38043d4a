#pragma once
// A teacher's new class activity: the activity form sending 9/6; once the service has it,
// "publishSuccess" tells the list to reload and the screen closes. Written on after a lost answer
// that then lands, it changes (9/7) the activity the earlier press made.
#include "growth/activity/ActivityFormScreen.h"

class PublishActivityScreen : public ActivityFormScreen
{
    Q_OBJECT
public:
    explicit PublishActivityScreen(QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
    QString chooserSegue() const override { return QStringLiteral("goPublishClass"); }
    int pickedTimeGrace() const override { return 60; }
    void sendWrite(const ActivityDraft& draft, WriteBlock done) override;
    void afterDone() override;
    bool sendsAllAsEmpty() const override { return true; }

private:
    // The activity an earlier press made, once the form has become its editor (0: none).
    int m_madeId = 0;
};
