#pragma once
// How the contact search compares a typed text: letters only are looked for in the pinyin, any
// other text in the name; the text may stand anywhere, "*" and "?" typed by the user are
// wildcards, and capitals match only capitals.
#include <QRegularExpression>
#include <QString>

class ContactSearchMatcher
{
public:
    explicit ContactSearchMatcher(const QString& text);

    // The text is letters only (then the pinyin is compared).
    bool matchesPinYin() const { return m_lettersOnly; }
    bool matches(const QString& value) const;

private:
    bool m_lettersOnly = false;
    QRegularExpression m_pattern;
};
