#pragma once
// The four 32 x 32 message icons as BgrColor tables, stored column by column:
// value i * 32 + j is the pixel in column i, row j.
#include "platform/Color.h"

#include <QImage>
#include <array>

using IconTable = std::array<BgrColor, 1024>;

// Kinds 0 to 3: error, warning, information, question; any other kind gives
// an all-white (so wholly transparent) table.
const IconTable &MessageIconTable(int kind);

// The icon as an image, every pixel of its bottom-left colour transparent;
// a null image for any other kind.
QImage MessageIconImage(int kind);
