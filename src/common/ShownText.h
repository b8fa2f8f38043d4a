#pragma once
// The part of a text from the service that a screen lays out and draws: the text itself, or
// its start cut after a number of characters or lines with "…". Whatever the service sends,
// laying it out then takes a frame, not minutes; the whole text stays in the model.
#include <QString>

namespace ShownText
{
inline constexpr int kMaxChars = 2000;
inline constexpr int kMaxLines = 100;

// text when it is within maxChars characters and maxLines lines; otherwise its start up to
// that bound (never half a character outside the basic plane) followed by "…". Only the part
// kept is read.
QString bounded(const QString& text, int maxChars = kMaxChars, int maxLines = kMaxLines);
} // namespace ShownText
