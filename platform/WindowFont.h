#pragma once
// The face of the dialogs: "MS Sans Serif" where it exists, else a face of
// the same widths, else the system's sans face; sizes are pixel heights.
#include "platform/FontFaces.h"

#include <QFont>
#include <QStringList>

inline QFont WindowFont(int pixelSize)
{
    QFont font;
    font.setFamilies(WindowFontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}
