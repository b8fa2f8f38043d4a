#pragma once
// The description of one web page screen: its title, the address it loads first and the
// addresses that govern it (logged-out page, root page, app download prefix, cashier). A null
// text is a field without a value. Shared by the page screen and every detail screen it leads
// to, so the rules hold along the whole chain.
#include <QString>
#include <QStringList>

class WebPageItem
{
public:
    QString title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    QString firstLoadURLString() const { return m_firstLoadURLString; }
    void setFirstLoadURLString(const QString& value) { m_firstLoadURLString = value; }
    QStringList homePageURLStrings() const { return m_homePageURLStrings; }
    void setHomePageURLStrings(const QStringList& value) { m_homePageURLStrings = value; }
    QString sessionTimeOutURLString() const { return m_sessionTimeOutURLString; }
    void setSessionTimeOutURLString(const QString& value) { m_sessionTimeOutURLString = value; }
    QString goBackURLString() const { return m_goBackURLString; }
    void setGoBackURLString(const QString& value) { m_goBackURLString = value; }
    QString APPDownloadFlag() const { return m_APPDownloadFlag; }
    void setAPPDownloadFlag(const QString& value) { m_APPDownloadFlag = value; }
    QString payPageFlag() const { return m_payPageFlag; }
    void setPayPageFlag(const QString& value) { m_payPageFlag = value; }

    // True when the address equals one of the home-page addresses, ignoring case.
    bool isHomePageWithString(const QString& address) const;

private:
    QString m_title;
    QString m_firstLoadURLString;
    QStringList m_homePageURLStrings;
    QString m_sessionTimeOutURLString;
    QString m_goBackURLString;
    QString m_APPDownloadFlag;
    QString m_payPageFlag;
};
