#pragma once
// The colours, font sizes and common sizes the screens share, so that a change of the house
// look is made once and new screens do not copy literals.
#include <QColor>

namespace Theme
{
// The brand colour: header plates, links, and the tint of the house icons.
inline constexpr QColor kBrand{25, 172, 195};
// The filled action buttons and the login plate, a shade darker than the brand.
inline constexpr QColor kButton{35, 164, 185};
// The light gray behind screens and input bars.
inline constexpr QColor kBackground{240, 240, 240};

inline constexpr QColor kTextPrimary{51, 51, 51};
inline constexpr QColor kTextSecondary{102, 102, 102};
inline constexpr QColor kTextTertiary{128, 128, 128};
// Pictures and icons with no colour of their own.
inline constexpr QColor kPlaceholder{189, 189, 189};

// Hairlines between rows, cards and tiles.
inline constexpr QColor kSeparator{225, 225, 225};
inline constexpr QColor kSeparatorLight{230, 230, 230};

// Font pixel sizes.
inline constexpr int kFontTitle = 16;
inline constexpr int kFontBody = 15;
inline constexpr int kFontDetail = 13;
// The text of a table footer button.
inline constexpr int kFontFooterButton = 20;

// Heights of a plain settings-style row, the gap above a grouped section, and the button of a
// table footer.
inline constexpr int kRowHeight = 50;
inline constexpr int kSectionGap = 15;
inline constexpr int kFooterButtonHeight = 40;
} // namespace Theme
