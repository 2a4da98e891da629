#include "utils/EditMask.h"

#include "platform/Cp1251.h"

#include <QStringList>

#include <algorithm>

namespace {

bool IsMaskCharacter(QChar c)
{
    switch (c.unicode()) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#': return true;
    default: return false;
    }
}

// Splits "mask;save;blank" at the unescaped semicolons.
QStringList MaskFields(const QString &mask)
{
    QStringList fields(1);
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\' && i + 1 < mask.size()) {
            fields.last() += mask[i];
            fields.last() += mask[++i];
        } else if (mask[i] == u';' && fields.size() < 3) {
            fields << QString();
        } else {
            fields.last() += mask[i];
        }
    }
    return fields;
}

} // namespace

EditMask::EditMask(const QString &mask)
{
    const QStringList fields = MaskFields(mask);
    if (fields.size() > 1 && fields[1].trimmed() == u"0")
        saveLiterals_ = false;
    if (fields.size() > 2 && !fields[2].isEmpty())
        blank_ = fields[2][0];

    const QString &m = fields[0];
    Case caseRule = Case::Keep;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'>') {
            caseRule = Case::Upper;
        } else if (c == u'<') {
            if (i + 1 < m.size() && m[i + 1] == u'>') {
                caseRule = Case::Keep;
                ++i;
            } else {
                caseRule = Case::Lower;
            }
        } else if (c == u'!') {
            // Only moves blanks around in the stored text; not modelled.
        } else if (c == u'\\') {
            if (i + 1 < m.size())
                slots_.push_back({QChar(), m[++i], caseRule, QChar()});
        } else if (IsMaskCharacter(c)) {
            slots_.push_back({c, QChar(), caseRule, QChar()});
        } else {
            slots_.push_back({QChar(), c == u'_' ? QChar(u' ') : c, caseRule, QChar()});
        }
    }
    cursor_ = NextEditable(0);
}

void EditMask::SetCursor(int position) { cursor_ = std::clamp(position, 0, Positions()); }

bool EditMask::Accepts(const Slot &slot, QChar c) const
{
    if (c.category() == QChar::Other_Control || !InCp1251(c))
        return false;
    const bool digit = c >= u'0' && c <= u'9';
    switch (slot.kind.unicode()) {
    case 'L':
    case 'l': return c.isLetter();
    case 'A':
    case 'a': return c.isLetter() || digit;
    case '0':
    case '9': return digit;
    case '#': return digit || c == u'+' || c == u'-';
    case 'C':
    case 'c': return true;
    default: return false;
    }
}

int EditMask::NextEditable(int from) const
{
    for (int i = std::max(from, 0); i < Positions(); ++i)
        if (!slots_[size_t(i)].kind.isNull())
            return i;
    return Positions();
}

int EditMask::PreviousEditable(int from) const
{
    for (int i = std::min(from, Positions()) - 1; i >= 0; --i)
        if (!slots_[size_t(i)].kind.isNull())
            return i;
    return -1;
}

bool EditMask::Type(QChar c)
{
    // Typing a literal where the cursor stands on it just steps over it.
    if (cursor_ < Positions() && slots_[size_t(cursor_)].kind.isNull() && slots_[size_t(cursor_)].literal == c) {
        cursor_ = NextEditable(cursor_ + 1);
        return true;
    }
    const int at = NextEditable(cursor_);
    if (at >= Positions())
        return false;
    Slot &slot = slots_[size_t(at)];
    if (!Accepts(slot, c))
        return false;
    QChar value = c;
    if (slot.caseRule == Case::Upper)
        value = c.toUpper();
    else if (slot.caseRule == Case::Lower)
        value = c.toLower();
    // The other case of a letter may lie outside the code page ('µ' has a
    // Greek capital); then the letter does not fit this position.
    if (!InCp1251(value))
        return false;
    slot.value = value;
    cursor_ = NextEditable(at + 1);
    return true;
}

void EditMask::Backspace()
{
    const int at = PreviousEditable(cursor_);
    if (at < 0)
        return;
    slots_[size_t(at)].value = QChar();
    cursor_ = at;
}

void EditMask::Delete()
{
    const int at = NextEditable(cursor_);
    if (at < Positions())
        slots_[size_t(at)].value = QChar();
}

void EditMask::Clear(int from, int to)
{
    from = std::clamp(from, 0, Positions());
    to = std::clamp(to, from, Positions());
    for (int i = from; i < to; ++i)
        slots_[size_t(i)].value = QChar();
    cursor_ = from;
}

QString EditMask::DisplayText() const
{
    QString shown;
    for (const Slot &slot : slots_)
        shown += slot.kind.isNull() ? slot.literal : slot.value.isNull() ? blank_ : slot.value;
    return shown;
}

QString EditMask::Text() const
{
    QString text;
    for (const Slot &slot : slots_) {
        if (slot.kind.isNull()) {
            if (saveLiterals_)
                text += slot.literal;
        } else {
            text += slot.value.isNull() ? QChar(u' ') : slot.value;
        }
    }
    return text;
}

QString EditMask::FilledText() const
{
    QString text;
    qsizetype filled = 0;
    for (const Slot &slot : slots_) {
        if (slot.kind.isNull()) {
            text += slot.literal;
        } else {
            text += slot.value.isNull() ? QChar(u' ') : slot.value;
            if (!slot.value.isNull())
                filled = text.size();
        }
    }
    return text.left(filled);
}
