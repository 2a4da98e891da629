/*
 * Edits a fixed row of characters in which a null marks an empty position. Typing overwrites and
 * deleting leaves a gap, so other characters never shift. The cursor may stand at Positions, one
 * past the last, where nothing can be typed.
 */
#include "utils/EditMask.h"

#include "platform/Cp1251.h"

#include <algorithm>

void EditMask::SetCursor(int position) { cursor_ = std::clamp(position, 0, Positions); }

bool EditMask::Type(QChar c)
{
    if (cursor_ >= Positions || c.category() == QChar::Other_Control)
        return false;
    const QChar value = cursor_ == 0 ? c.toUpper() : c.toLower();
    // The other case of a letter may lie outside the code page ('µ' has a
    // Greek capital); then the letter does not fit this position.
    if (!InCp1251(c) || !InCp1251(value))
        return false;
    values_[size_t(cursor_++)] = value;
    return true;
}

void EditMask::Backspace()
{
    if (cursor_ > 0)
        values_[size_t(--cursor_)] = QChar();
}

void EditMask::Delete()
{
    if (cursor_ < Positions)
        values_[size_t(cursor_)] = QChar();
}

void EditMask::Clear(int from, int to)
{
    from = std::clamp(from, 0, Positions);
    // The lower bound is the clamped from, so a reversed range empties nothing but still moves the
    // cursor.
    to = std::clamp(to, from, Positions);
    std::fill(values_.begin() + from, values_.begin() + to, QChar());
    cursor_ = from;
}

QString EditMask::DisplayText() const
{
    QString shown;
    for (const QChar value : values_)
        shown += value.isNull() ? QChar(u'_') : value;
    return shown;
}

QString EditMask::Text() const
{
    QString text;
    for (const QChar value : values_)
        text += value.isNull() ? QChar(u' ') : value;
    return text;
}

QString EditMask::FilledText() const
{
    // With only positions 0 and 2 filled the distance is 3, so the gap stays as a space; with none
    // filled it is 0.
    const auto last = std::find_if(values_.rbegin(), values_.rend(), [](QChar v) { return !v.isNull(); });
    return Text().left(values_.rend() - last);
}
