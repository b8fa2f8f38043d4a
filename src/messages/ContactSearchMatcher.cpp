/*
 * Compiles the typed text once into a pattern that matches then applies to each contact.
 */
#include "messages/ContactSearchMatcher.h"

ContactSearchMatcher::ContactSearchMatcher(const QString& text)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    m_lettersOnly = letters.match(text).hasMatch();
    QString pattern;
    for (QChar c : text) {
        if (c == QLatin1Char('*')) {
            pattern += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            pattern += QLatin1Char('.');
        } else {
            // Escaping makes other characters stand for themselves: "a*b" gives a.*b, while the
            // dot in "a.b" matches only a dot. The surrounding ".*" lets the text stand anywhere.
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    m_pattern.setPattern(
        QRegularExpression::anchoredPattern(QStringLiteral(".*") + pattern + QStringLiteral(".*")));
    m_pattern.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    m_pattern.optimize();
}

bool ContactSearchMatcher::matches(const QString& value) const
{
    return m_pattern.match(value).hasMatch();
}
