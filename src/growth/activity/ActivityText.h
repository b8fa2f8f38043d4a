#pragma once
// The text limits of an activity: 40 characters of title, 400 of content, counted in UTF-16
// units as the service counts them.
#include <QString>

namespace ActivityText
{
constexpr int kTitleLimit = 40;
constexpr int kContentLimit = 400;
// The text cut to at most limit units, never between the two halves of a surrogate pair.
QString cut(const QString& text, int limit);
} // namespace ActivityText
