#pragma once
// The one-line input dialog and the player-name prompt.
#include <QString>

inline const QString PlayerNameMask = QStringLiteral(">c<ccccccccccccccccc");

// Modal; returns the text confirmed with "OK", trimmed of spaces at both
// ends, or the empty text when the dialog was left any other way.
QString InputDialog(const QString &caption, const QString &prompt, const QString &mask);

// Asks for the player's name and logs the answer to `path`.
QString AskPlayerName(const QString &path);
