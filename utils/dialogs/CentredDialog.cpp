/*
 * Centres a dialog on its screen whenever the program shows it, and keeps Escape from closing it.
 */
#include "utils/dialogs/CentredDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is included, so the whole window is centred, within the area that panels leave
    // free.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

CentredDialog::CentredDialog(QWidget *parent, Qt::WindowFlags frame) : QDialog(parent, frame) {}

void CentredDialog::showEvent(QShowEvent *event)
{
    // Not over the owner, where Qt would put it, and again at every opening.
    if (!event->spontaneous())
        CentreOnScreen(this);
    QDialog::showEvent(event);
}

void CentredDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on this key, so the event is consumed before the base class
    // sees it.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
