#pragma once
// The sensitive-word filter: finds listed words in a text the user is about to publish and
// defuses them by putting a blank after each of their characters.
#include <QString>
#include <QStringList>
#include <functional>

class SensitiveWordFilter
{
public:
    // Receives whether the user kept the text as typed ("取消") and the text to use.
    using Block = std::function<void(bool cancelled, const QString& text)>;

    // The list shipped with the app; setWordListFile points the filter at another file.
    static QString defaultWordListFile();
    // The word list file (UTF-8, one entry a line) read by filters made from now on; an empty
    // path goes back to the file named by LUMAPOST_SENSITIVE_WORDS, else the shipped list.
    static void setWordListFile(const QString& path);
    static QString wordListFile();

    // A filter with the configured list read in.
    SensitiveWordFilter();
    // A filter over the given entries, in this order.
    explicit SensitiveWordFilter(const QStringList& sensitiveWords);

    // A shared filter, made on first use.
    static SensitiveWordFilter& shareInstance();

    const QStringList& sensitiveWords() const { return m_sensitiveWords; }

    // The text with every listed word found in it defused; sets isExsit. Entries are tried in
    // list order, each looked for in the text as given, and single characters never count.
    QString sensitiveWordIsInString(const QString& text);
    // Checks the text and, when a word was found, asks the user whether to process it: "取消"
    // calls block with true and the text as given, "确定" with false and the processed text.
    // Nothing is shown and block is not called when nothing was found.
    void sensitiveWordIsInString(const QString& text, Block block);

    // The last check found at least one listed word.
    bool isExsit() const { return m_isExsit; }
    void setIsExsit(bool isExsit) { m_isExsit = isExsit; }

    // The word with a blank after each of its code points (a surrogate pair stays whole).
    static QString spacedWord(const QString& word);

private:
    static QStringList readWordList(const QString& path);

    QStringList m_sensitiveWords;
    bool m_isExsit = false;
};
