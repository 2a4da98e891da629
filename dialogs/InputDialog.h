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
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(const QString &mask, QWidget *parent = nullptr);

    // The text read from the field (for a mask: every position, unfilled
    // ones as spaces).
    QString Value() const;
    // The width at which every position shows at once, whatever it holds.
    int WidthShowingEveryPosition() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void TypeText(const QString &text);
    void EraseSelection();
    void ShowModel();

    std::optional<EditMask> mask_;
};
