#pragma once
// The name field's mask: eighteen positions, each holding one character or
// left empty. A letter typed into the first position becomes upper case, in
// the others lower case; any other character is taken as typed. Only
// characters that Windows-1251 holds are taken: the game's texts are
// single-byte, so what the field shows is what is kept.
#include <QString>

#include <array>

class EditMask {
public:
    static constexpr int Positions = 18;

    int Cursor() const { return cursor_; }
    void SetCursor(int position); // clamped to 0 .. Positions

    // Types one character at the cursor (overwriting) and moves on; false
    // when it is not taken, or no position is left.
    bool Type(QChar c);
    void Backspace();
    void Delete();
    // Empties the positions from..to-1 and puts the cursor at from.
    void Clear(int from, int to);

    // What the field shows while edited: unfilled positions as '_'.
    QString DisplayText() const;
    // The text read from the field: every position, unfilled ones as spaces.
    QString Text() const;
    // What a screen reader reads: Text() up to its last filled position.
    QString FilledText() const;

private:
    std::array<QChar, Positions> values_{}; // null while unfilled
    int cursor_ = 0;
};
