#pragma once
// The colours of the two themes, 0 "Dark blue - green" and 1 "Red-yellow", as 0xRRGGBB values. The
// gradients that fill the game screen and the dialogs run between the two gradient colours of the theme.
// Every window takes its colours from here when it is shown. Plain C++ so that the asset generator and the
// tests use it too.

#include <cstdint>

namespace korvel {

using Rgb = std::uint32_t;  // 0xRRGGBB

constexpr int RedOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>(c & 0xFF); }

struct TThemeColors {
    Rgb LabelColor;          // caption labels of dialogs, the message label of the game screen
    Rgb TextColor;           // plain labels
    Rgb EditColor;           // background of edit and list boxes
    Rgb ButtonColor;         // push buttons
    Rgb ButtonFontColor;     // push button text
    Rgb ButtonHotColor;      // push button under the pointer
    Rgb ButtonHotFontColor;  // its text
    Rgb ButtonLightColor;    // button bevel light
    Rgb ButtonShadowColor;   // button bevel shadow
    Rgb ScreenGradientTop;   // game screen background, pieces strip, caption and score panel
    Rgb ScreenGradientBottom;
    Rgb DialogGradientTop;  // background of the dialogs
    Rgb DialogGradientBottom;
};

constexpr int kThemeCount = 2;

constexpr TThemeColors kThemeColors[kThemeCount] = {
    // 0 "Dark blue - green"
    {0x0000C8, 0x000080, 0xC8C8FF, 0x0080FF, 0x000080, 0x0000FF, 0x00FF00, 0x00FFFF, 0x0000FF, 0x008000, 0xFFFFFF,
     0x00C800, 0xFFFFFF},
    // 1 "Red-yellow"
    {0xFF6464, 0x800000, 0xFFC8C8, 0xFF8080, 0x800000, 0xFF0000, 0xFFFF00, 0xFFC0C0, 0xC00000, 0xC8C800, 0xFFFFFF,
     0xFFFF00, 0xFFFFFF},
};

// The theme's colours; an unknown theme gives theme 0.
constexpr const TThemeColors& ThemeColors(int theme) { return kThemeColors[theme == 1 ? 1 : 0]; }

}  // namespace korvel
