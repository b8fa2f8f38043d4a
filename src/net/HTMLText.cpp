#include "net/HTMLText.h"

#include <QStringList>

namespace
{

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85) ||
           c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

QString HTMLText::plainText(const QString& html)
{
    // The tags are collected from the original text and each is replaced everywhere it occurs.
    QStringList tags;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = html.indexOf(u'<', from);
        if (open < 0) {
            break;
        }
        const qsizetype close = html.indexOf(u'>', open + 1);
        if (close < 0) {
            break; // an unclosed "<" is text, not a tag
        }
        tags << html.mid(open, close - open + 1);
        from = close + 1;
    }
    QString text = html;
    for (const QString& tag : tags) {
        text.replace(tag, QStringLiteral("\n"));
    }
    text.remove(QStringLiteral("&nbsp;"));
    text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLineBreak(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isLineBreak(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}
