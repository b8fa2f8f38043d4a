#pragma once
// A grid of check-box buttons, three to a row, one per entry (a subject or a custom group):
// ticks are reported as they happen and the ticked ids and names are handed back on request.
#include "messages/SubjectEntry.h"
#include "ui/GGView.h"

#include <QPointer>
#include <functional>

class Process_studentButton;

class CGHomework_SelectedSubject_View : public GGView
{
    Q_OBJECT
public:
    // Every button ticked; the ticked ids, each followed by ",".
    using AllSelectedBlock = std::function<void(bool all, const QString& ids)>;
    using FinishBlock = std::function<void(const QStringList& names, const QString& ids)>;

    explicit CGHomework_SelectedSubject_View(QWidget* parent = nullptr);

    // Lays out the grid for the entries, replacing any earlier one (the grid's width is the
    // phone screen's).
    void setModelArr(const SubjectEntries& entries);
    // Comma-separated ids to tick, now and at the next layout.
    void setSelected_ids(const QString& ids);
    void pressButtonWithAllSelected(AllSelectedBlock block) { m_all_sel = std::move(block); }
    void pressButton(Process_studentButton* button);
    void didFinishWithSubjectIDs(const FinishBlock& block) const;
    void setAllSelected(bool selected);
    bool isAllSelected() const;

    // The row height a grid of count entries needs at width w.
    static qreal returnSelf_H_With_W(qreal width, int count);

    QList<Process_studentButton*> buttons() const { return m_buttons; }
    QList<Process_studentButton*> selectedButtons() const { return m_selected_button_arr; }
    int all_count() const { return m_all_count; }

private:
    void tick(Process_studentButton* button, bool on);

    QList<Process_studentButton*> m_buttons; // grid order
    QList<Process_studentButton*> m_selected_button_arr;
    QStringList m_selected_ids_arr;
    bool m_all = false;
    AllSelectedBlock m_all_sel;
    int m_all_count = 0;
};
