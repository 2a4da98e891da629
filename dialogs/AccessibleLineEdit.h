#pragma once
// A line edit as assistive technology reads it, for the edits whose text or
// role is not the one Qt tells of a plain QLineEdit: the text read (the shown
// text unless readerText() says otherwise), the cursor and the selection
// within it, and where each character lies. Built on the line edit's public
// interface; the offsets are the line edit's own positions.
#include <QAccessibleWidget>
#include <QString>

class QLineEdit;

class AccessibleLineEdit : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit *edit, QAccessible::Role role = QAccessible::EditableText);

    QLineEdit *lineEdit() const;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

protected:
    // The text read, each character at its position in the line edit.
    virtual QString readerText() const;

private:
    int clamped(int offset) const;
};
