#pragma once
// Stateless conversions shared by every screen: dates to and from the service's texts, a
// relative age, the lunar date, input checks, small image helpers and the icon badge count.
#include "common/StretchableImage.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>

class Tools
{
public:
    Tools() = delete;

    // Date to text, local time; no date (an invalid QDateTime) gives no text (a null QString).
    static QString formatDateToNSString(const QDateTime& date);             // yyyy-MM-dd
    static QString formatDateToGregorianDate(const QDateTime& date);        // yyyy-MM-dd, Gregorian
    static QString formatDateToCHNSString(const QDateTime& date);           // M月d日
    static QString formatDateToTimeString(const QDateTime& date);           // HH:mm
    static QString formatDateToMonthENNSString(const QDateTime& date);      // MMMM, device language
    static QString formatDateToNSStringFromNSDate(const QDateTime& date);   // yyyy-MM-dd HH:mm:ss
    static QString formatLongDateToNSString(const QDateTime& date);         // yyyy-MM-dd HH:mm:ss
    static QString formatDate2ToNSStringFromNSDate(const QDateTime& date);  // yyyy-MM-dd
    static QString formatShortDateToNSString(const QDateTime& date);        // MM-dd HH:mm:ss
    static QString formatLongDateWithoutSToNSString(const QDateTime& date); // yyyy-MM-dd HH:mm:00
    // The date moved one day (86400 s) forward when isPlus, else back, as yyyy-MM-dd HH:mm:00.
    static QString formatOtherDateWithCurrentDate(const QDateTime& date, bool isPlus);
    static QString formatOtherDateWithCurrentDate(const QDateTime& date);
    // The lunar date as "<local year>-<month name>-<day name>", e.g. 2024-正月-初一.
    static QString formatDateToTraditionalDate(const QDateTime& date);

    // Text to text. A parse that fails gives no text.
    static QString formatDateToShortTimeFromNSString(const QString& text);
    static QString formatShortTimeDateToNSStringFromNSString(const QString& text);
    static QString formatDateToNSStringFromNSString(const QString& text);
    static QString formatDate2ToNSStringFromNSString(const QString& text);
    static QString formatLongDateForMessageToNSString(const QString& serverTime);
    static QString formatShortDateForMessageToNSString(const QString& serverTime);
    static QString formatShortDateForMessageToNSStringWithYear(const QString& serverTime);
    static QString formatWithSpaceString(const QString& text);

    // Text to date or number; a parse that fails gives an invalid date (or 0).
    static QDateTime formatDateToNSDateFromNSString(const QString& text);
    static QDateTime formatLongDateWithoutSToNSDate(const QString& text);
    static QDateTime formatDateToNSDateFromNSInteger(const QString& digits);
    static qint64 formatDateToIntegerFromNSString(const QString& text);

    // Tests.
    static bool isMathTargetStr(const QString& text, const QString& predicateStr);
    static bool isMathPhoneNumberTargetStr(const QString& text);
    static bool isMathIdentityNumberTargetStr(const QString& text);
    // False (after an alert) when the current keyboard is the emoji keyboard; true means the
    // input may go on. The text itself is not looked at.
    static bool stringContainsEmoji(const QString& text);
    // Whether an album asset's type identifier (e.g. "public.jpeg") names a supported image.
    static bool judgeImageSuffix(const QString& typeIdentifier);
    // Answers on the main thread: success when the asset's size in MiB is below limitMB, else
    // failure (an asset that cannot be found counts as 0 bytes). When the album cannot be
    // asked about the URL (not a local file), neither block is called.
    static void checkImageIsLegalWithImageURL(const QUrl& url, qint32 limitMB,
                                              std::function<void()> success,
                                              std::function<void()> failure);

    // Images.
    static QImage scaleImageWithImage(const QImage& image, qreal scaleRate);
    static QImage scaleImageWithImage(const QImage& image, const QSizeF& toSize);
    // The named image of the application's resources, stretchable around its centre.
    static StretchableImage resizedImage(const QString& name);
    static QImage imageWithColor(const QColor& color, const QSizeF& size);

    // The application icon's badge number; run on the main thread (queued there otherwise).
    static void applicationIconBadgeNumberPlusOne();
    static void applicationIconBadgeNumberMinusOne();
    static void applicationIconBadgeNumberMinus(int n);
    static void changeApplicationIconBadgeNumberTo(int n);

    // How long ago a server time was ("3分钟前", "2小时前", ...), measured from now.
    static QString jiangeshijian_date(const QString& serverTime);
    static QString jiangeshijian_date(const QString& serverTime, const QDateTime& now);
};
