#pragma once
// Format with %d and %s, one pass over the format: the values are inserted as
// data, so a '%' inside a player's name or a path is never interpreted.
#include <QString>
#include <initializer_list>
#include <variant>

using FormatArg = std::variant<qint64, QString>;

// %d takes an integer, %s a text, %% is a percent sign. A missing or mistyped
// argument is a programming error and asserts; the format is always ours.
QString Format(const QString &format, std::initializer_list<FormatArg> args);
