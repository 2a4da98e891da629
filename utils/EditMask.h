#pragma once
// The masked edit's model: positions, case rules and the text read back, in
// the Windows edit-mask notation (">" upper case from here, "<" lower case,
// "<>" no change, "c" any character, optional; "C" any character, required;
// "L"/"l" letter, "A"/"a" letter or digit, "0"/"9" digit, "#" digit or sign;
// "\" takes the next character as a literal, "_" is a literal space, "!" is
// accepted and ignored; anything else is a literal shown as is). An optional
// ";0" after the mask leaves the literals out of Text(), and a third field
// sets the character shown for unfilled positions ("_" by default). Only the
// field's own characters are stored, and only those that Windows-1251 holds:
// the game's texts are single-byte, so what the field shows is what is kept.
#include <QString>
#include <vector>

class EditMask {
public:
    explicit EditMask(const QString &mask);

    int Positions() const { return int(slots_.size()); }
    int Cursor() const { return cursor_; }
    void SetCursor(int position); // clamped to 0 .. Positions()

    // Types one character at the cursor (overwriting), applying the case rule
    // of that position; false when it does not fit there (or no room is left).
    bool Type(QChar c);
    void Backspace();
    void Delete();
    // Empties the positions from..to-1 and puts the cursor at from.
    void Clear(int from, int to);

    // What the field shows while edited: unfilled positions as '_'.
    QString DisplayText() const;
    // The text read from the field: every typed character, unfilled positions
    // before the last typed one as spaces, padded with spaces to all positions.
    QString Text() const;
    // What a screen reader reads: the field as shown up to its last filled
    // position, unfilled positions before it as spaces; each character at its
    // shown position.
    QString FilledText() const;

private:
    enum class Case { Keep, Upper, Lower };
    struct Slot {
        QChar kind; // mask character, or 0 for a literal
        QChar literal;
        Case caseRule = Case::Keep;
        QChar value; // 0 while unfilled
    };
    bool Accepts(const Slot &slot, QChar c) const;
    int NextEditable(int from) const;
    int PreviousEditable(int from) const;

    std::vector<Slot> slots_;
    int cursor_ = 0;
    bool saveLiterals_ = true;
    QChar blank_ = u'_';
};
