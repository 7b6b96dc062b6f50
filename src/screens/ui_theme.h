// The one look of every screen: the palette, the type sizes and the common element sizes
// in canvas units (720 x 1280 portrait reference). Screens and overlays take their
// colours and sizes from here, so the menus, the match display and the popups match.
// Dependencies: engine (math). Threads: any (constants only).
#pragma once

#include "engine/math.h"

namespace screens::theme {

using engine::Color;

// Palette: warm wood and brass over a deep teal felt, cream text.
inline const Color kBackdrop = Color::Rgba8(0x0B, 0x1E, 0x22);        ///< behind every menu
inline const Color kPanel = Color::Rgba8(0x10, 0x1A, 0x1C, 0xD8);     ///< translucent panels
inline const Color kPanelSolid = Color::Rgba8(0x17, 0x2A, 0x2D);      ///< popups, cards
inline const Color kPanelEdge = Color::Rgba8(0x3C, 0x5A, 0x5C);       ///< outlines, dividers
inline const Color kGold = Color::Rgba8(0xFF, 0xC8, 0x3D);            ///< coins, highlights
inline const Color kCream = Color::Rgba8(0xFF, 0xF4, 0xDC);           ///< body text
inline const Color kMuted = Color::Rgba8(0xA8, 0xB8, 0xB4);           ///< secondary text
inline const Color kPrimary = Color::Rgba8(0xE0, 0x7A, 0x1F);         ///< main buttons
inline const Color kSecondary = Color::Rgba8(0x2E, 0x7D, 0x6E);       ///< other buttons
inline const Color kDisabled = Color::Rgba8(0x5A, 0x63, 0x63);        ///< grey buttons
inline const Color kDanger = Color::Rgba8(0xD2, 0x3C, 0x32);          ///< errors, fouls
inline const Color kSuccess = Color::Rgba8(0x4C, 0xB8, 0x4A);         ///< right-colour rings
inline const Color kDim = Color::Rgba8(0x00, 0x00, 0x00, 0xA0);       ///< behind popups

// Type sizes (canvas units).
inline constexpr float kTitleSize = 56.0f;
inline constexpr float kHeadingSize = 40.0f;
inline constexpr float kBodySize = 30.0f;
inline constexpr float kSmallSize = 24.0f;

// Element sizes (canvas units).
inline constexpr float kButtonWidth = 420.0f;
inline constexpr float kButtonHeight = 96.0f;
inline constexpr float kMargin = 32.0f;
inline constexpr float kHeaderHeight = 110.0f;  ///< the stats header across the top

}  // namespace screens::theme
