#pragma once
// Geometry of the two dialogs built in code, as pure functions of the label's
// size, and the one frame rule by which every window's outer size, frame and
// caption included, becomes the client size that the Qt window gets.
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

// The outer sizes of the layouts count the frame of the desktop they were
// made on: a caption bar 26 pixels high over a border that is 4 pixels wide
// round a sizeable window and 3 round a fixed dialog. Qt's window system
// draws a frame of its own outside the client area, so only the client part
// is kept.
enum class WindowFrame { Sizeable, Dialog };
constexpr int CaptionHeight = 26;
constexpr int FrameBorder(WindowFrame frame) { return frame == WindowFrame::Sizeable ? 4 : 3; }
constexpr QSize FrameAllowance(WindowFrame frame)
{
    return QSize(2 * FrameBorder(frame), CaptionHeight + 2 * FrameBorder(frame));
}
// The client size that a window of this outer size gets inside that frame.
constexpr QSize ClientSize(int outerWidth, int outerHeight, WindowFrame frame = WindowFrame::Dialog)
{
    return QSize(outerWidth, outerHeight) - FrameAllowance(frame);
}

// What a dialog frame and caption take of the outer size.
constexpr int DialogFrameWidth = FrameAllowance(WindowFrame::Dialog).width();
constexpr int DialogFrameHeight = FrameAllowance(WindowFrame::Dialog).height();

// The buttons of both dialogs keep the classic default size.
constexpr int DialogButtonWidth = 75;
constexpr int DialogButtonHeight = 25;
// The masked edit's default width.
constexpr int DialogEditWidth = 121;

// Where the labels sit and how wide they may grow before they wrap.
constexpr int MessageLabelLeft = 52;
constexpr int MessageLabelTop = 10;
constexpr int MessageWrapWidth = 600;
constexpr int MessageIconLeft = 10;
constexpr int MessageIconTop = 10;
constexpr int MessageIconSize = 32;
constexpr int InputLabelLeft = 10;
constexpr int InputLabelTop = 10;
constexpr int InputWrapWidth = 700;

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
// A field wider than the default widens the window to keep a margin of
// InputLabelLeft on either side of it.
InputDialogLayout LayoutInputDialog(QSize label, int editWidth = DialogEditWidth);

// The lines of a label of fixed width `wrapWidth` with word wrap: the text's
// own line breaks ('\n') and, within each of
// its lines, breaks at spaces so that a line stays within wrapWidth. A single
// word wider than wrapWidth keeps a line of its own. The spaces at a break
// are dropped.
QStringList WrappedLines(const QString &text, const QFont &font, int wrapWidth);

// The size of such a label once sized to its text: the width of its widest
// line (wider only for a single long word), the height of all lines.
QSize WrappedLabelSize(const QString &text, const QFont &font, int wrapWidth);
