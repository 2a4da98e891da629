#pragma once
// Geometry of the two dialogs built in code, as pure functions of the label's
// size. Sizes are outer sizes of a window with a Windows dialog frame; the Qt
// window gets the client part (outer minus DialogFrame).
#include <QSize>
#include <QString>
#include <QFont>

// What a Windows dialog frame and caption take of the outer size.
constexpr int DialogFrameWidth = 6;
constexpr int DialogFrameHeight = 32;

struct MessageBoxLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    int buttonTop = 0;
    int yesLeft = 0;
    int noLeft = 0;
    int cancelLeft = 0;
};
MessageBoxLayout LayoutMessageBox(QSize label);

struct InputDialogLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    int okLeft = 0;
    int cancelLeft = 0;
    int buttonTop = 0;
    int editLeft = 0;
    int editTop = 0;
};
InputDialogLayout LayoutInputDialog(QSize label);

// The size of a label of fixed width `wrapWidth` with word wrap, once sized to
// its text: lines broken at word boundaries within wrapWidth, the width of the
// widest line (wider only for a single long word), the height of all lines.
// Line breaks in the text are LF CR, a lone LF or a lone CR.
QSize WrappedLabelSize(const QString &text, const QFont &font, int wrapWidth);
