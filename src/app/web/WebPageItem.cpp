/*
 * Tests an address against the item's home pages, comparing whole addresses, so an extra query
 * parameter prevents a match.
 */
#include "app/web/WebPageItem.h"

bool WebPageItem::isHomePageWithString(const QString& address) const
{
    for (const QString& home : m_homePageURLStrings) {
        if (home.compare(address, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}
