#pragma once
// Windows placed in the centre of the screen, whatever their owner's place.
#include <QDialog>

class QKeyEvent;
class QShowEvent;

// Moves the window, frame included, to the centre of the free area of the
// screen it is on.
void CentreOnScreen(QWidget *window);

// The frames of the dialogs: a sizeable one with the system's buttons, and
// the fixed frame of a message, its title bar with a close button only.
inline constexpr Qt::WindowFlags SizeableFrame = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                 | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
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
