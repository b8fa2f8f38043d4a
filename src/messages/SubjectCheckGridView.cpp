/*
 * Makes one check button per entry and keeps the ticks twice: in each button's state and in the
 * list of ticked buttons. Both change together in tick(), which taps, preset ids and select-all
 * share. Ids and select-all may be given before the entries, and setModelArr applies them as it
 * makes the buttons. Only pressButton calls the m_all_sel callback.
 */
#include "messages/SubjectCheckGridView.h"

#include "messages/CheckItemButton.h"
#include "platform/AppWindow.h"
#include "ui/ViewDecorations.h"

SubjectCheckGridView::SubjectCheckGridView(QWidget* parent) : PhotoBrowsingView(parent) {}

void SubjectCheckGridView::setModelArr(const SubjectEntries& entries)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // This list points at the buttons just deleted, so it has to be emptied with them; the preset
    // ids stay and tick the new buttons.
    m_selected_button_arr.clear();
    m_all_count = int(entries.size());
    setAutoFillBackground(false);
    // Three buttons of width w, two gaps of w/3 and two margins of w/6 fill the width of 4w. With
    // w = 90 the columns start at 15, 135 and 255, and the rows at 5 and 65.
    const qreal w = AppWindow::kPhoneWidth / 4.0;
    for (int i = 0; i < entries.size(); ++i) {
        const int r = i / 3;
        const int c = i % 3;
        auto* button = new CheckItemButton(this);
        button->setGeometry(qRound(w / 6 + c * 4 * w / 3), qRound(r * 2 * w / 3 + 5), qRound(w),
                            qRound(w / 2));
        button->setTitle(entries.at(i).subjectName);
        button->setName(entries.at(i).subjectName);
        button->setID(entries.at(i).subjectID);
        button->setObjectName(QStringLiteral("subject%1").arg(i));
        ViewDecorations::setShadow(button);
        connect(button, &QAbstractButton::clicked, this, [this, button] { pressButton(button); });
        m_buttons.append(button);
        if (m_all || m_selected_ids_arr.contains(button->ID())) {
            tick(button, true);
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
}

void SubjectCheckGridView::tick(CheckItemButton* button, bool on)
{
    button->setSelected(on);
    // Each button is listed once at most, because pressButton compares the list's size with the
    // number of entries.
    if (on && !m_selected_button_arr.contains(button)) {
        m_selected_button_arr.append(button);
    } else if (!on) {
        m_selected_button_arr.removeAll(button);
    }
}

void SubjectCheckGridView::setSelected_ids(const QString& ids)
{
    m_selected_ids_arr.clear();
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        m_selected_ids_arr.append(part);
    }
    // Only adds ticks; a button whose id is not in the text keeps its state.
    for (CheckItemButton* button : std::as_const(m_buttons)) {
        if (m_selected_ids_arr.contains(button->ID())) {
            tick(button, true);
        }
    }
}

void SubjectCheckGridView::pressButton(CheckItemButton* button)
{
    tick(button, !button->isSelected());
    if (!m_all_sel) {
        return;
    }
    QString ids;
    // Walks the grid and not the ticked list, so the ids come in grid order whatever the order of
    // the taps.
    for (CheckItemButton* b : std::as_const(m_buttons)) {
        if (b->isSelected()) {
            ids += b->ID() + QLatin1Char(',');
        }
    }
    m_all_sel(m_selected_button_arr.size() == m_all_count, ids);
}

void SubjectCheckGridView::didFinishWithSubjectIDs(const FinishBlock& block) const
{
    QStringList names;
    QString ids;
    for (CheckItemButton* b : m_buttons) {
        if (b->isSelected()) {
            names.append(b->name());
            ids += b->ID() + QLatin1Char(',');
        }
    }
    if (block) {
        block(names, ids);
    }
}

void SubjectCheckGridView::setAllSelected(bool selected)
{
    m_selected_button_arr.clear();
    // With no buttons yet, the choice is kept for setModelArr.
    if (m_buttons.isEmpty()) {
        m_all = selected;
        return;
    }
    for (CheckItemButton* b : std::as_const(m_buttons)) {
        tick(b, selected);
    }
}

bool SubjectCheckGridView::isAllSelected() const
{
    // all_of is true for an empty range, so an empty grid needs its own answer.
    if (m_buttons.isEmpty()) {
        return false;
    }
    return std::all_of(m_buttons.begin(), m_buttons.end(),
                       [](CheckItemButton* b) { return b->isSelected(); });
}

qreal SubjectCheckGridView::returnSelf_H_With_W(qreal width, int count)
{
    const qreal w = width / 4;
    const int rows = (count + 2) / 3;
    // Width 360 and 4 entries give w = 90, 2 rows and 2 * 60 + 10 - 15 = 115: two buttons of 45, a
    // gap of 15 and 5 at each end. No entries give -5, which becomes 1.
    const qreal h = rows * (w / 2 + w / 6) + 10 - w / 6;
    return h <= 10 ? 1 : h;
}
