#pragma once
// A grid of check-box buttons, three to a row, one per entry (a subject or a custom group):
// ticks are reported as they happen and the ticked ids and names are handed back on request.
#include "messages/SubjectEntry.h"
#include "ui/PhotoBrowsingView.h"

#include <QPointer>
#include <functional>

class CheckItemButton;

class SubjectCheckGridView : public PhotoBrowsingView
{
    Q_OBJECT
public:
    // Every button ticked; the ticked ids, each followed by ",".
    using AllSelectedBlock = std::function<void(bool all, const QString& ids)>;
    using FinishBlock = std::function<void(const QStringList& names, const QString& ids)>;

    explicit SubjectCheckGridView(QWidget* parent = nullptr);

    // Lays out the grid for the entries, replacing any earlier one (the grid's width is the
    // phone screen's).
    void setModelArr(const SubjectEntries& entries);
    // Comma-separated ids to tick, now and at the next layout.
    void setSelected_ids(const QString& ids);
    void pressButtonWithAllSelected(AllSelectedBlock block) { m_all_sel = std::move(block); }
    void pressButton(CheckItemButton* button);
    void didFinishWithSubjectIDs(const FinishBlock& block) const;
    void setAllSelected(bool selected);
    bool isAllSelected() const;

    // The row height a grid of count entries needs at width w.
    static qreal returnSelf_H_With_W(qreal width, int count);

    QList<CheckItemButton*> buttons() const { return m_buttons; }
    QList<CheckItemButton*> selectedButtons() const { return m_selected_button_arr; }
    int all_count() const { return m_all_count; }

private:
    void tick(CheckItemButton* button, bool on);

    QList<CheckItemButton*> m_buttons; // grid order
    QList<CheckItemButton*> m_selected_button_arr;
    QStringList m_selected_ids_arr;
    bool m_all = false;
    AllSelectedBlock m_all_sel;
    int m_all_count = 0;
};
