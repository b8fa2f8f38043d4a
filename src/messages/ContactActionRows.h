#pragma once
// The one action row a contact table shows under the tapped contact: a marker contact (tel
// "-1") inserted into the display lists only, moved when another contact is tapped.
#include "platform/IndexPath.h"

#include <QList>
#include <QString>
#include <optional>

template <class T> class ContactActionRows
{
public:
    static inline const QString kMarkerTel = QStringLiteral("-1");

    static T marker()
    {
        T m;
        m.tel = kMarkerTel;
        return m;
    }
    static bool isMarker(const T& contact) { return contact.tel == kMarkerTel; }

    const std::optional<IndexPath>& openRow() const { return m_open; }
    // Whether the contact at path has its action row open right under it.
    bool isOpenUnder(const IndexPath& path) const
    {
        return m_open && m_open->section == path.section && m_open->row == path.row + 1;
    }
    // The display lists were rebuilt (or a class collapsed): no marker is left to move.
    void forget() { m_open.reset(); }

    // A tap on the contact at (section, row): opens its action row, moving the open one. False
    // when nothing changed (its own row is already open, or the position names no contact).
    bool tap(QList<QList<T>>& lists, int section, int row)
    {
        if (section < 0 || section >= lists.size() || row < 0 || row >= lists.at(section).size() ||
            isMarker(lists.at(section).at(row))) {
            return false;
        }
        if (isOpenUnder({section, row})) {
            return false;
        }
        if (m_open && !removeMarker(lists, *m_open)) {
            m_open.reset(); // the remembered row is not a marker of these lists
        }
        if (m_open && m_open->section == section && m_open->row < row + 1) {
            --row; // the removed marker stood above the tapped contact
        }
        lists[section].insert(row + 1, marker());
        m_open = IndexPath{section, row + 1};
        return true;
    }

private:
    static bool removeMarker(QList<QList<T>>& lists, const IndexPath& at)
    {
        if (at.section < 0 || at.section >= lists.size() || at.row < 0 ||
            at.row >= lists.at(at.section).size() || !isMarker(lists.at(at.section).at(at.row))) {
            return false;
        }
        lists[at.section].removeAt(at.row);
        return true;
    }

    std::optional<IndexPath> m_open;
};
