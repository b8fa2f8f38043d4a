/*
 * Converts dates to texts and back, and offers helpers for pattern checks, images, the icon badge
 * and relative ages. The date functions rest on three local helpers: parse reads a text by a fixed
 * pattern, format writes a date in local time, and reformat chains the two. Failure travels as a
 * value: a text that does not fit gives an invalid date, and an invalid date gives an empty text.
 * Lunar dates take their month and day from ICU's Chinese calendar instead. Badge changes and the
 * image size check run on the main thread, so their effect may come after the call has returned.
 */
#include "common/Tools.h"

#include "common/CommonLog.h"
#include "common/ServerTimeText.h"
#include "net/RequestPresenter.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/ImageNamed.h"

#include <QCalendar>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <optional>

namespace
{

const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kLong = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The zeros are literal characters in a Qt pattern, so 08:30:45 is written as 08:30:00.
const QString kLongWithoutSeconds = QStringLiteral("yyyy-MM-dd HH:mm:00");
const QString kShort = QStringLiteral("MM-dd HH:mm:ss");
const QString kTime = QStringLiteral("HH:mm");

// Numeric patterns are written with Latin digits whatever the device's language, since the
// texts go back to the service and are parsed again.
QString format(const QDateTime& date, const QString& pattern)
{
    if (!date.isValid()) {
        return {};
    }
    // A date held in UTC or another zone is converted first, so the text shows the device's wall
    // clock.
    return date.toLocalTime().toString(pattern);
}

QDateTime parse(const QString& text, const QString& pattern)
{
    if (text.isEmpty()) {
        return {};
    }
    // The text must fit the whole pattern, or the result is invalid. A parsed date is in local
    // time, so format writes the same clock reading back.
    return QDateTime::fromString(text, pattern);
}

// Needs no check between the steps: "08:30" read with a pattern that wants seconds gives an
// invalid date, which format turns into an empty text.
QString reformat(const QString& text, const QString& from, const QString& to)
{
    return format(parse(text, from), to);
}

struct LunarDay {
    int month = 0; // 1..12, a leap month counting as its month
    int day = 0;   // 1..30
};

// The lunar month and day of a civil date. The date is fixed in UTC at noon and the calendar
// read in UTC too, so that the result depends only on the civil day, never on ICU's idea of
// the default zone.
std::optional<LunarDay> lunarDayOf(const QDate& civil)
{
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone it is given, while getGMT returns ICU's shared
    // one; hence the clone.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh@calendar=chinese"), status));
    if (U_FAILURE(status) || !calendar) {
        LPLOG(lcCommon) << "Chinese calendar unavailable: " << u_errorName(status);
        return std::nullopt;
    }
    // Midnight UTC plus 43,200,000 ms.
    const qint64 noon = civil.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch() + 12 * 3600 * 1000;
    calendar->setTime(static_cast<UDate>(noon), status);
    LunarDay lunar;
    // ICU counts months from 0 but days from 1, so only the month is shifted.
    lunar.month = calendar->get(UCAL_MONTH, status) + 1;
    lunar.day = calendar->get(UCAL_DATE, status);
    // One check covers setTime and both reads, since ICU calls do nothing once status holds a
    // failure. The ranges also keep the caller's list indexes within 0..11 and 0..29.
    if (U_FAILURE(status) || lunar.month < 1 || lunar.month > 12 || lunar.day < 1 ||
        lunar.day > 30) {
        return std::nullopt;
    }
    return lunar;
}

QString keyboardPrimaryLanguage()
{
    // Without a GUI application (a QCoreApplication, say) there is no keyboard to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::inputMethod() == nullptr) {
        return {};
    }
    return QGuiApplication::inputMethod()->locale().bcp47Name();
}

// On the main thread the work is done before this returns; from another thread it is handed to
// dispatchMain, so a caller must not count on the change having happened yet.
void onMainThread(std::function<void()> fn)
{
    if (isMainThread()) {
        fn();
    } else {
        dispatchMain(std::move(fn));
    }
}

} // namespace

// ---- date to text

QString Tools::formatDateToNSString(const QDateTime& date)
{
    return format(date, kDay);
}

QString Tools::formatDateToGregorianDate(const QDateTime& date)
{
    if (!date.isValid()) {
        return {};
    }
    return date.toLocalTime().toString(kDay, QCalendar(QCalendar::System::Gregorian));
}

QString Tools::formatDateToCHNSString(const QDateTime& date)
{
    // Single letters write no leading zero: the fifth of March gives 3月5日.
    return format(date, QStringLiteral("M月d日"));
}

QString Tools::formatDateToTimeString(const QDateTime& date)
{
    return format(date, kTime);
}

QString Tools::formatDateToMonthENNSString(const QDateTime& date)
{
    if (!date.isValid()) {
        return {};
    }
    // Unlike the numeric patterns, the month's full name follows the system language.
    return QLocale::system().toString(date.toLocalTime(), QStringLiteral("MMMM"));
}

QString Tools::formatDateToNSStringFromNSDate(const QDateTime& date)
{
    return format(date, kLong);
}

QString Tools::formatLongDateToNSString(const QDateTime& date)
{
    return format(date, kLong);
}

QString Tools::formatDate2ToNSStringFromNSDate(const QDateTime& date)
{
    // The first ten characters of the long form are its yyyy-MM-dd part; an empty text stays
    // empty.
    return format(date, kLong).left(10);
}

QString Tools::formatShortDateToNSString(const QDateTime& date)
{
    return format(date, kShort);
}

QString Tools::formatLongDateWithoutSToNSString(const QDateTime& date)
{
    return format(date, kLongWithoutSeconds);
}

QString Tools::formatOtherDateWithCurrentDate(const QDateTime& date, bool isPlus)
{
    if (!date.isValid()) {
        return {};
    }
    // Moves by 24 elapsed hours, not by a calendar day: across a clock change the time shown
    // shifts by the size of that change.
    return format(date.addSecs(isPlus ? 86400 : -86400), kLongWithoutSeconds);
}

// Without a direction the step goes back, to the day before.
QString Tools::formatOtherDateWithCurrentDate(const QDateTime& date)
{
    return formatOtherDateWithCurrentDate(date, false);
}

QString Tools::formatDateToTraditionalDate(const QDateTime& date)
{
    if (!date.isValid()) {
        return {};
    }
    // Both lists are indexed by number minus one, so their order matters: month 1 and day 15 pick
    // 正月 and 十五.
    static const QStringList months = {
        QStringLiteral("正月"), QStringLiteral("二月"), QStringLiteral("三月"),
        QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
        QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
        QStringLiteral("十月"), QStringLiteral("冬月"), QStringLiteral("腊月")};
    static const QStringList days = {
        QStringLiteral("初一"), QStringLiteral("初二"), QStringLiteral("初三"),
        QStringLiteral("初四"), QStringLiteral("初五"), QStringLiteral("初六"),
        QStringLiteral("初七"), QStringLiteral("初八"), QStringLiteral("初九"),
        QStringLiteral("初十"), QStringLiteral("十一"), QStringLiteral("十二"),
        QStringLiteral("十三"), QStringLiteral("十四"), QStringLiteral("十五"),
        QStringLiteral("十六"), QStringLiteral("十七"), QStringLiteral("十八"),
        QStringLiteral("十九"), QStringLiteral("二十"), QStringLiteral("廿一"),
        QStringLiteral("廿二"), QStringLiteral("廿三"), QStringLiteral("廿四"),
        QStringLiteral("廿五"), QStringLiteral("廿六"), QStringLiteral("廿七"),
        QStringLiteral("廿八"), QStringLiteral("廿九"), QStringLiteral("三十")};

    // The year shown beside the lunar month is the local one, like the month and day: a date
    // just after local midnight on 1 January belongs to the new year even where UTC has not
    // reached it.
    const QDate civil = date.toLocalTime().date();
    const auto lunar = lunarDayOf(civil);
    if (!lunar) {
        return {};
    }
    return QStringLiteral("%1-%2-%3")
        .arg(civil.toString(QStringLiteral("yyyy")), months.at(lunar->month - 1),
             days.at(lunar->day - 1));
}

// ---- text to text

QString Tools::formatDateToShortTimeFromNSString(const QString& text)
{
    return reformat(text, kLong, kTime);
}

QString Tools::formatShortTimeDateToNSStringFromNSString(const QString& text)
{
    return reformat(text, kLong, kTime);
}

QString Tools::formatDateToNSStringFromNSString(const QString& text)
{
    // The input pattern has no seconds; a text that carries them does not fit and gives an empty
    // result.
    return reformat(text, QStringLiteral("yyyy-MM-dd HH:mm"), kDay);
}

QString Tools::formatDate2ToNSStringFromNSString(const QString& text)
{
    return reformat(text, kLong, kDay);
}

QString Tools::formatLongDateForMessageToNSString(const QString& serverTime)
{
    QString text = serverTime;
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t >= 0) {
        text[t] = QLatin1Char(' ');
    }
    // Reading and writing with one pattern acts as a check: a text ending in its seconds comes
    // back with a blank for the "T", and one with anything after them comes back empty.
    return reformat(text, kLong, kLong);
}

QString Tools::formatShortDateForMessageToNSString(const QString& serverTime)
{
    QString text = serverTime;
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t >= 0) {
        text[t] = QLatin1Char(' ');
    }
    return reformat(text, kLong, kShort);
}

QString Tools::formatShortDateForMessageToNSStringWithYear(const QString& serverTime)
{
    // Cuts without parsing, so the content is not checked, and a text under 19 characters keeps
    // its "T".
    return servertime::prefix(serverTime, 19, true);
}

QString Tools::formatWithSpaceString(const QString& text)
{
    return QLatin1Char('\t') + text;
}

// ---- text to date or number

QDateTime Tools::formatDateToNSDateFromNSString(const QString& text)
{
    return parse(text, kDay);
}

QDateTime Tools::formatLongDateWithoutSToNSDate(const QString& text)
{
    // The pattern does include seconds, and jiangeshijian_date relies on that when it passes its
    // 19-character cut.
    return parse(text, kLong);
}

QDateTime Tools::formatDateToNSDateFromNSInteger(const QString& digits)
{
    return parse(digits, QStringLiteral("yyyyMMddHHmmss"));
}

qint64 Tools::formatDateToIntegerFromNSString(const QString& text)
{
    const QDateTime date = parse(text, kLong);
    // The 14 digits need 64 bits, and comparing two such numbers compares the times. 0 stands for
    // a text that could not be read.
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMddHHmmss")).toLongLong() : 0;
}

// ---- tests

bool Tools::isMathTargetStr(const QString& text, const QString& predicateStr)
{
    // Null is refused outright, while an empty but non-null text still goes to the expression.
    if (text.isNull()) {
        return false;
    }
    // Anchoring makes the expression cover the whole text even when it has no ^ and $ of its own:
    // "\d" accepts "5" but not "a5".
    const QRegularExpression re(QRegularExpression::anchoredPattern(predicateStr));
    if (!re.isValid()) {
        LPLOG(lcCommon) << "invalid expression " << predicateStr << ": " << re.errorString();
        return false;
    }
    return re.match(text).hasMatch();
}

bool Tools::isMathPhoneNumberTargetStr(const QString& text)
{
    // After an optional 86 or +86 come eleven digits: one of the five listed pairs, then nine
    // more.
    return isMathTargetStr(text, QStringLiteral("^((\\+86)|(86))?(13|14|18|15|17)\\d{9}$"));
}

bool Tools::isMathIdentityNumberTargetStr(const QString& text)
{
    return isMathTargetStr(text, QStringLiteral("^\\d+$"));
}

// True means that the current keyboard is not the emoji one; the text itself plays no part. On
// false the user has already been shown the message.
bool Tools::stringContainsEmoji(const QString& text)
{
    Q_UNUSED(text);
    if (keyboardPrimaryLanguage() == QLatin1String("emoji")) {
        RequestPresenter::current()->showMessageAutoDismiss(QStringLiteral("暂不支持表情输入"), {});
        return false;
    }
    return true;
}

bool Tools::judgeImageSuffix(const QString& typeIdentifier)
{
    static const QStringList suffixes = {QStringLiteral("jpg"), QStringLiteral("png"),
                                         QStringLiteral("jpeg"), QStringLiteral("gif"),
                                         QStringLiteral("bmp")};
    // Takes what follows the last dot, so "public.png" gives "png", and a text without a dot is
    // compared whole. Upper case does not match.
    return suffixes.contains(typeIdentifier.section(QLatin1Char('.'), -1));
}

void Tools::checkImageIsLegalWithImageURL(const QUrl& url, qint32 limitMB,
                                          std::function<void()> success,
                                          std::function<void()> failure)
{
    // The callbacks are moved into the task because it may run after this function has returned;
    // they are then called on the main thread.
    dispatchMain([url, limitMB, success = std::move(success), failure = std::move(failure)] {
        if (!url.isValid() || !url.isLocalFile()) {
            LPLOG(lcCommon) << "no album asset at " << url.toString();
            return;
        }
        const QFileInfo asset(url.toLocalFile());
        const qint64 bytes = asset.isFile() ? asset.size() : 0;
        // Divides by 1,048,576 and keeps the fraction. The limit itself is already too much:
        // 5,242,880 bytes give 5.0, which fails a limit of 5.
        const double mib = std::ldexp(static_cast<double>(bytes), -20);
        if (mib < limitMB) {
            if (success) {
                success();
            }
        } else if (failure) {
            failure();
        }
    });
}

// ---- images

QImage Tools::scaleImageWithImage(const QImage& image, qreal scaleRate)
{
    // The rate applies to width and height alike, so the proportions hold up to rounding.
    return scaleImageWithImage(image, QSizeF(image.size()) * scaleRate);
}

QImage Tools::scaleImageWithImage(const QImage& image, const QSizeF& toSize)
{
    // Rounds to whole pixels: half of 101 x 50 is 50.5 x 25, which becomes 51 x 25. A side that
    // rounds to 0 or less gives a null image.
    const QSize size = toSize.toSize();
    if (image.isNull() || size.isEmpty()) {
        return {};
    }
    // Stretches to exactly the size given; a caller who wants the proportions kept must pass a
    // size that has them.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

StretchableImage Tools::resizedImage(const QString& name)
{
    StretchableImage result;
    result.image = imageNamed(name);
    if (result.image.isNull()) {
        LPLOG(lcCommon) << "no image named " << name;
        return result;
    }
    const QSizeF points = result.image.deviceIndependentSize();
    // Half the size in points, cut to a whole number: a picture 42 pixels wide at ratio 2 is 21
    // points wide and gets a cap of 10.
    result.leftCapWidth = static_cast<int>(points.width() / 2);
    result.topCapHeight = static_cast<int>(points.height() / 2);
    return result;
}

QImage Tools::imageWithColor(const QColor& color, const QSizeF& size)
{
    const QSize pixels = size.toSize();
    if (pixels.isEmpty()) {
        return {};
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// ---- icon badge

void Tools::applicationIconBadgeNumberPlusOne()
{
    // The count is read and written within one main-thread task, so increments from several
    // threads cannot overwrite each other.
    onMainThread([] {
        auto& app = Application::sharedApplication();
        app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() + 1);
    });
}

void Tools::applicationIconBadgeNumberMinusOne()
{
    applicationIconBadgeNumberMinus(1);
}

void Tools::applicationIconBadgeNumberMinus(int n)
{
    onMainThread([n] {
        auto& app = Application::sharedApplication();
        app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() - n);
    });
}

void Tools::changeApplicationIconBadgeNumberTo(int n)
{
    // Sets the count outright, whatever it was before.
    onMainThread([n] { Application::sharedApplication().setApplicationIconBadgeNumber(n); });
}

// ---- relative age

QString Tools::jiangeshijian_date(const QString& serverTime)
{
    return jiangeshijian_date(serverTime, QDateTime::currentDateTime());
}

QString Tools::jiangeshijian_date(const QString& serverTime, const QDateTime& now)
{
    const QDateTime date = formatLongDateWithoutSToNSDate(servertime::prefix(serverTime, 19));
    // Stays 0 when either time is invalid, so an unreadable text gives the same answer as a fresh
    // one, "1分钟前".
    qint64 s = 0;
    if (date.isValid() && now.isValid()) {
        // The sign is dropped, so a time 5 minutes ahead, as from a clock that differs, reads like
        // one 5 minutes ago.
        s = static_cast<qint64>(std::abs(std::nearbyint(now.msecsTo(date) / 1000.0)));
    }
    // Anything under two minutes counts as one, so "0分钟前" never appears.
    if (s < 120) {
        return QStringLiteral("1分钟前");
    }
    // Each unit runs on until just past one whole of the next. Here 3,659 s still gives 60
    // minutes, and 3,660 s gives 1 hour.
    if (s < 3660) {
        return QStringLiteral("%1分钟前").arg(s / 60);
    }
    // 25 hours: 89,999 s gives 24 hours, and 90,000 s gives 1 day.
    if (s < 90000) {
        return QStringLiteral("%1小时前").arg(s / 3600);
    }
    // 31 days: one second less gives 30 days, and the bound itself gives 1 month, a month counting
    // as 30 days.
    if (s < 2678400) {
        return QStringLiteral("%1天前").arg(s / 86400);
    }
    // One second short of twelve 30-day months, so the month count stops at 11.
    if (s <= 31103999) {
        return QStringLiteral("%1个月前").arg(s / 2592000);
    }
    return QStringLiteral("1年前");
}
