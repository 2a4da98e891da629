#pragma once
// The one-line input dialog, whose field takes a name.
#include "utils/EditMask.h"

#include <QLineEdit>
#include <QString>

// Modal; returns the text confirmed with "OK", trimmed of spaces at both
// ends, or the empty text when the dialog was left any other way.
QString InputDialog(const QString &caption, const QString &prompt);

// A line edit driven by the name's EditMask: typing overwrites and moves on,
// unfilled positions show '_', no more characters than positions, and only
// characters that Windows-1251 holds; any other key, paste or input-method
// text does nothing. A screen reader reads the name without the blanks, and
// hears of each change as the characters that changed, never the whole
// field again.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget *parent = nullptr);

    // The text read from the field: every position, unfilled ones as spaces.
    QString Value() const;
    // The width at which every position shows at once, whatever it holds.
    int WidthShowingEveryPosition() const;
    // The text a screen reader reads: what is shown up to the last filled
    // position, unfilled positions before it as spaces. Each character lies
    // at its shown position.
    QString HeardText() const;
    // Whether the shown text, blanks and all, is being replaced just now.
    bool ReplacingShownText() const { return replacingShownText_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void TypeText(const QString &text);
    void EraseSelection();
    void ShowModel();
    void TellChangedCharacters();

    EditMask mask_;
    bool replacingShownText_ = false;
    QString heard_; // the text a screen reader was last told of
};
