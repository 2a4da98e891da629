#pragma once
// The four 32 x 32 message icons, their white surround transparent.
#include <QImage>

// Kinds 0 to 3: error, warning, information, question; a null image for any
// other kind.
QImage MessageIconImage(int kind);
