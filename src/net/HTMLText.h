#pragma once
// Release notes arrive as HTML; the update alert shows them as plain lines.
#include <QString>

class HTMLText
{
public:
    HTMLText() = delete;

    // Every tag (from "<" to the next ">") becomes a line break, "&nbsp;" goes, a doubled
    // line break is halved once, and line breaks are trimmed at both ends. A "<" that never
    // closes is kept together with the text after it.
    static QString plainText(const QString& html);
};
