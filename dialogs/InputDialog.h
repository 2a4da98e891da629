#pragma once
// The one-line input dialog.
#include "utils/EditMask.h"

#include <QLineEdit>
#include <QString>
#include <optional>

inline const QString PlayerNameMask = QStringLiteral(">c<ccccccccccccccccc");

// Modal; returns the text confirmed with "OK", trimmed of spaces at both
// ends, or the empty text when the dialog was left any other way.
QString InputDialog(const QString &caption, const QString &prompt, const QString &mask);

// A line edit driven by an EditMask: typing overwrites and moves on, unfilled
// positions show '_', no more characters than positions. With an empty mask
// it is a plain field. Either way it takes only characters that Windows-1251
// holds; any other key, paste or input-method text does nothing.
// A screen reader reads the name without the blanks, and hears of each
// change as the characters that changed, never the whole field again.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(const QString &mask, QWidget *parent = nullptr);

    // The text read from the field (for a mask: every position, unfilled
    // ones as spaces).
    QString Value() const;
    // The width at which every position shows at once, whatever it holds.
    int WidthShowingEveryPosition() const;
    // The text a screen reader reads: what is shown up to the last filled
    // position, unfilled positions before it as spaces (a plain field: its
    // text). Each character lies at its shown position.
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

    std::optional<EditMask> mask_;
    bool replacingShownText_ = false;
    QString heard_; // the text a screen reader was last told of
};
