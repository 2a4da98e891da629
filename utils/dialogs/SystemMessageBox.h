#pragma once
// The plain system message box: caption, text, OK only, no icon, no owner.
#include <QString>

class QWidget;

// Modal to the whole program while it is open.
void SystemMessageBox(const QString &caption, const QString &text);

// The same box, leaving `behind` (a modal dialog that asked for it) taking
// keys and clicks while it is open, as the system's box without an owner
// leaves the window behind it. Returns when the box has closed.
void SystemMessageBoxBeside(QWidget *behind, const QString &caption, const QString &text);

// Label and message texts break lines with LF CR; the help pages with CR.
// Both become the single '\n' that Qt's widgets expect.
QString DisplayText(const QString &text);
