#pragma once
// The line break of label texts and the one reader of whole numbers.
#include <QString>
#include <optional>

// The line break inside label and message texts: LF CR, in that order.
inline const QString LineBreak = QStringLiteral("\n\r");

// A whole number read from text: leading blanks, an optional sign, then
// decimal digits only, within 32 bits; nothing for any other text.
std::optional<int> ParseInt(const QString &text);
// The same, where any other text is a failure: throws PlatformError
// "\"text\" не является допустимым целым числом".
int StrToInt(const QString &text);
