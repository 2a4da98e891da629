#pragma once
// The one reader of whole numbers, with the rules the options and the counter
// file need.
#include <QString>
#include <optional>

// A whole number read from text: leading blanks, an optional sign, then
// decimal digits only, within 32 bits; nothing for any other text.
std::optional<int> ParseInt(const QString &text);
// The same, where any other text is a failure: throws PlatformError
// "\"text\" не является допустимым целым числом".
int StrToInt(const QString &text);
