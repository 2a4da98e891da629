#pragma once
// The game's message box: which kind of message it shows (its icon and
// sound), and which button closed it.
enum class MessageKind : unsigned char { Error = 0, Warning = 1, Information = 2, Question = 3 };

enum class MessageResult { Yes, No, Cancel };
