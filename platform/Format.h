#pragma once
// Format with %d and %s, one pass over the format: the values are inserted as
// data, so a '%' inside a player's name or a path is never interpreted.
#include <QString>
#include <initializer_list>
#include <optional>
#include <variant>

using FormatArg = std::variant<qint64, QString>;

// %d takes an integer, %s a text, %% is a percent sign. A missing or mistyped
// argument is a programming error and asserts; the format is always ours.
QString Format(const QString &format, std::initializer_list<FormatArg> args);

// A whole number read from text: leading blanks, an optional sign, then
// decimal digits only, within 32 bits; nothing for any other text.
std::optional<int> ParseInt(const QString &text);
// The same, where any other text is a failure: throws PlatformError
// "\"text\" не является допустимым целым числом".
int StrToInt(const QString &text);
