#pragma once
// The face the game was laid out in, "MS Sans Serif", where it exists; else
// faces of the same widths; else the system's sans face.
#include <QStringList>

inline QStringList WindowFontFamilies()
{
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
}
