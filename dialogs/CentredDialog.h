#pragma once
// Windows placed in the centre of the screen, whatever their owner's place.
#include <QDialog>

class QKeyEvent;
class QShowEvent;

// Moves the window, frame included, to the centre of the free area of the
// screen it is on.
void CentreOnScreen(QWidget *window);

// The frame of every dialog: a title bar with a close button only. The size
// is fixed too (setFixedSize): a window manager gives a window that can be
// resized a maximise button whatever the frame asks for (KWin, on X and on
// Wayland alike), and a narrow dialog's title loses its middle to it.
inline constexpr Qt::WindowFlags FixedDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                    | Qt::MSWindowsFixedSizeDialogHint;

// A dialog of the game: it opens in the centre of the screen at every
// showing, and Escape does not close it, since none of them has a cancel key.
class CentredDialog : public QDialog {
public:
    CentredDialog(QWidget *parent, Qt::WindowFlags frame);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
