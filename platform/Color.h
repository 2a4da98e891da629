#pragma once
// Colours are BgrColor numbers, 0x00BBGGRR (red in the lowest byte, blue in
// the third), in all of the game code, and the options line of the event log
// writes one as a number; only the drawing layer converts them.
#include <QColor>
#include <cstdint>

using BgrColor = std::uint32_t;

// The named colours of the game.
namespace colors {
constexpr BgrColor Black = 0x000000;
constexpr BgrColor Maroon = 0x000080;
constexpr BgrColor Green = 0x008000;
constexpr BgrColor Red = 0x0000FF;
constexpr BgrColor Lime = 0x00FF00;
constexpr BgrColor Yellow = 0x00FFFF;
constexpr BgrColor Blue = 0xFF0000;
constexpr BgrColor Fuchsia = 0xFF00FF;
constexpr BgrColor White = 0xFFFFFF;
} // namespace colors

constexpr int RedOf(BgrColor c) { return int(c & 0xFF); }
constexpr int GreenOf(BgrColor c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(BgrColor c) { return int((c >> 16) & 0xFF); }
constexpr BgrColor ColorFromRgb(int r, int g, int b)
{
    return BgrColor(r & 0xFF) | (BgrColor(g & 0xFF) << 8) | (BgrColor(b & 0xFF) << 16);
}

inline QColor ToQColor(BgrColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline BgrColor FromQColor(const QColor &c) { return ColorFromRgb(c.red(), c.green(), c.blue()); }
