/*
 * Answers a screen reader's questions about a QLineEdit, such as its text, cursor, selection and
 * character places, and carries out the changes it asks for. Nothing is cached: each answer is
 * worked out anew from the edit. readerText() is the one source of the text read, so an override
 * of it changes the length, the limits of every offset and the value together. Offsets from either
 * side pass through clamped(), since the edit may show more characters than are read.
 */
#include "dialogs/AccessibleLineEdit.h"

#include <QFontMetricsF>
#include <QLineEdit>

#include <algorithm>

AccessibleLineEdit::AccessibleLineEdit(QLineEdit *edit, QAccessible::Role role) : QAccessibleWidget(edit, role) {}

QLineEdit *AccessibleLineEdit::lineEdit() const { return static_cast<QLineEdit *>(widget()); }

QString AccessibleLineEdit::readerText() const { return lineEdit()->text(); }

int AccessibleLineEdit::clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

void *AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type)
{
    // The cast comes before the pointer turns into void *: the text interface is a second base, at
    // an address of its own within the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleLineEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = lineEdit()->isReadOnly();
    state.editable = !lineEdit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString AccessibleLineEdit::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return readerText();
    return QAccessibleWidget::text(t);
}

void AccessibleLineEdit::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = clamped(lineEdit()->selectionStart());
    *endOffset = clamped(lineEdit()->selectionEnd());
}

// Both ends are clamped first. With two characters read out of five shown, a selection from 1 to 5
// counts and is told as 1 to 2, while one from 3 to 5 shrinks to nothing and gives 0.
int AccessibleLineEdit::selectionCount() const
{
    const QLineEdit *edit = lineEdit();
    // A selection of blanks alone holds nothing to read.
    return edit->hasSelectedText() && clamped(edit->selectionStart()) < clamped(edit->selectionEnd()) ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void AccessibleLineEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        lineEdit()->setSelection(clamped(startOffset), clamped(endOffset) - clamped(startOffset));
}

int AccessibleLineEdit::cursorPosition() const { return clamped(lineEdit()->cursorPosition()); }

void AccessibleLineEdit::setCursorPosition(int position) { lineEdit()->setCursorPosition(clamped(position)); }

QString AccessibleLineEdit::text(int startOffset, int endOffset) const
{
    const int from = clamped(startOffset);
    return readerText().mid(from, clamped(endOffset) - from);
}

int AccessibleLineEdit::characterCount() const { return int(readerText().size()); }

// Returns screen coordinates, or an empty rectangle for an offset without a character. If the
// cursor stands at position 3 with its centre at x = 26 and each character is 8 wide, the text
// starts at 26 - 24 = 2 and character 1 at 10. Measuring from the cursor takes in any sideways
// scrolling.
QRect AccessibleLineEdit::characterRect(int offset) const
{
    const QLineEdit *edit = lineEdit();
    const QString shown = edit->text();
    if (offset < 0 || offset >= characterCount() || offset >= shown.size())
        return {};
    // The line edit tells where its cursor lies; every other position lies
    // the text's advance away from it.
    const QFontMetricsF metrics(edit->font());
    const QRectF cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const qreal left = cursor.center().x() - metrics.horizontalAdvance(shown.left(edit->cursorPosition()))
                       + metrics.horizontalAdvance(shown.left(offset));
    const QRect local =
        QRectF(left, cursor.top(), metrics.horizontalAdvance(shown.at(offset)), cursor.height()).toAlignedRect();
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

// Rectangles are rounded outwards and may share a pixel column at their edges; the earlier
// character then wins. A point outside them all gives -1.
int AccessibleLineEdit::offsetAtPoint(const QPoint &point) const
{
    for (int offset = 0; offset < characterCount(); ++offset)
        if (characterRect(offset).contains(point))
            return offset;
    return -1;
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex)
{
    // The line edit scrolls to show its cursor.
    lineEdit()->setCursorPosition(clamped(endIndex));
    // The start goes last, so it is the end sure to be in view when the whole stretch does not
    // fit.
    lineEdit()->setCursorPosition(clamped(startIndex));
}

QString AccessibleLineEdit::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of text without attributes of its own.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
