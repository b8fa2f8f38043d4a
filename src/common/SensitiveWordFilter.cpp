#include "common/SensitiveWordFilter.h"

#include "common/CommonLog.h"
#include "net/RequestPresenter.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <mutex>

// Resources of a static library are only registered when something asks for them by name.
static void initSensitiveWordResource()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(sensitive_words); });
}

namespace
{
QMutex g_fileMutex;

QString& configuredFile()
{
    static QString path;
    return path;
}

// Counts code points, so that a lone character outside the BMP is still a single character.
qsizetype codePointCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}
} // namespace

QString SensitiveWordFilter::defaultWordListFile()
{
    return QStringLiteral(":/words/sensitive_words.txt");
}

void SensitiveWordFilter::setWordListFile(const QString& path)
{
    QMutexLocker lock(&g_fileMutex);
    configuredFile() = path;
}

QString SensitiveWordFilter::wordListFile()
{
    {
        QMutexLocker lock(&g_fileMutex);
        if (!configuredFile().isEmpty()) {
            return configuredFile();
        }
    }
    // The operator may hand us the service's own list in place of the one we ship.
    const QString fromEnvironment = qEnvironmentVariable("LUMAPOST_SENSITIVE_WORDS");
    return fromEnvironment.isEmpty() ? defaultWordListFile() : fromEnvironment;
}

SensitiveWordFilter::SensitiveWordFilter() : m_sensitiveWords(readWordList(wordListFile())) {}

SensitiveWordFilter::SensitiveWordFilter(const QStringList& sensitiveWords)
    : m_sensitiveWords(sensitiveWords)
{
}

SensitiveWordFilter& SensitiveWordFilter::shareInstance()
{
    static SensitiveWordFilter instance;
    return instance;
}

QStringList SensitiveWordFilter::readWordList(const QString& path)
{
    if (path.startsWith(QLatin1Char(':'))) {
        initSensitiveWordResource();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LPLOG(lcCommon) << "sensitive word list not readable: " << path << " ("
                        << file.errorString() << ")";
        return {};
    }
    QStringList words;
    const QString content = QString::fromUtf8(file.readAll());
    for (const QString& line : content.split(QLatin1Char('\n'))) {
        // Line ends and stray blanks around an entry are not part of the word; an empty entry
        // would match every text.
        const QString word = line.trimmed();
        if (!word.isEmpty()) {
            words.append(word);
        }
    }
    return words;
}

QString SensitiveWordFilter::spacedWord(const QString& word)
{
    QString spaced;
    spaced.reserve(word.size() * 2);
    for (qsizetype i = 0; i < word.size(); ++i) {
        spaced.append(word.at(i));
        if (word.at(i).isHighSurrogate() && i + 1 < word.size() &&
            word.at(i + 1).isLowSurrogate()) {
            spaced.append(word.at(++i));
        }
        spaced.append(QLatin1Char(' '));
    }
    return spaced;
}

QString SensitiveWordFilter::sensitiveWordIsInString(const QString& text)
{
    m_isExsit = false;
    QString result = text;
    // One pass in list order: which of two overlapping entries wins is then always the same.
    for (const QString& word : std::as_const(m_sensitiveWords)) {
        if (word.isEmpty() || !text.contains(word, Qt::CaseSensitive)) {
            continue;
        }
        if (codePointCount(word) == 1) {
            continue;
        }
        m_isExsit = true;
        result.replace(word, spacedWord(word), Qt::CaseSensitive);
    }
    return result;
}

void SensitiveWordFilter::sensitiveWordIsInString(const QString& text, Block block)
{
    const QString processed = sensitiveWordIsInString(text);
    if (!m_isExsit) {
        return;
    }
    // The answer may come after this filter is gone, so the handler keeps its own copies.
    RequestPresenter::current()->showTitle(
        QStringLiteral("提示"), QStringLiteral("您输入的内容中存在敏感字，是否处理？"),
        QStringLiteral("取消"), QStringLiteral("确定"), false,
        [text, processed, block = std::move(block)](int buttonIndex) {
            if (!block) {
                return;
            }
            if (buttonIndex == 0) {
                block(true, text);
            } else if (buttonIndex == 1) {
                block(false, processed);
            }
        });
}
