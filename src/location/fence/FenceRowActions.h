#pragma once
// What both fence lists do with a fence row: open the editor for a new or an existing fence of
// one terminal, and delete a fence through the write flow, after which the list reloads
// whatever the answer; back leaves the list during a delete. The demo account is refused edits and
// deletes; the one-terminal list also checks the identity's rights.
#include "terminal/model/FenceModels.h"

#include <QObject>
#include <QPointer>
#include <functional>

class BaseScreen;
class WriteFlow;

class FenceRowActions : public QObject
{
    Q_OBJECT
public:
    enum class Rights { Checked, NotChecked };

    FenceRowActions(BaseScreen* screen, Rights rights, std::function<void()> reload);

    // A new fence for the terminal (no demo refusal: the lists let the demo account look).
    void add(const QString& imei);
    void edit(const QString& imei, const FenceModel& fence);
    void remove(const QString& imei, const FenceModel& fence);

    WriteFlow* deleteFlow() const { return m_deleteFlow; }

    // The teacher asks feature 14, the parent 25; other identities pass unchecked.
    static bool rightsAllow();

private:
    bool demoRefused() const;
    void openEditor(const QVariantMap& properties);

    QPointer<BaseScreen> m_screen;
    Rights m_rights;
    WriteFlow* m_deleteFlow = nullptr;
    FenceSettingParamModel m_pending;
};
