#pragma once
// Windows placed in the centre of the screen, whatever their owner's place.
class QWidget;

// Moves the window, frame included, to the centre of the free area of the
// screen it is on.
void CentreOnScreen(QWidget *window);
