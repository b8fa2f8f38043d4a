#include "common/PinYin.h"

#include "common/CommonLog.h"
#include "common/ServerTimeText.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace
{

// Han to Latin, then tone marks dropped (ǚ becomes u as well).
std::unique_ptr<icu::Transliterator> makeTransliterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        icu::UnicodeString(u"Han-Latin; NFD; [:Nonspacing Mark:] Remove; NFC"), UTRANS_FORWARD,
        status));
    if (U_FAILURE(status)) {
        LPLOG(lcCommon) << "Han-Latin transliteration unavailable: " << u_errorName(status);
        return nullptr;
    }
    return t;
}

} // namespace

QString pinYin(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    // Building the transliterator costs far more than using it, and a list of names is sorted
    // by calling this once per name; a transliterator may be used by one thread at a time.
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = makeTransliterator();
    QString latin = text;
    if (transliterator) {
        icu::UnicodeString u(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<int32_t>(text.size()));
        transliterator->transliterate(u);
        latin = QString::fromUtf16(u.getBuffer(), u.length());
    }
    return latin.remove(QLatin1Char(' '));
}

QString translateTStrToTimeString(const QString& text)
{
    if (!text.contains(QLatin1Char('T'))) {
        return text;
    }
    return servertime::prefix(text, 19);
}

QString translateTStrToTimeString2(const QString& text)
{
    return text.left(10);
}

QString translateTStrToNormalTimeString(const QString& text)
{
    return translateTStrToTimeString(text).left(16);
}
