#pragma once
// The platform's plain message boxes.
#include <QMessageBox>
#include <QString>

class QWidget;

// A box of the platform's own kind: the text shown as given, never as markup
// (paths and names may hold '<' or '&'), and an OK button without the
// style's picture on it. Modal; returns when it has closed.
void ShowPlainMessageBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QWidget *owner);

// The plain system message box: caption, text, OK only, no icon, no owner.
// Modal to the whole program while it is open.
void SystemMessageBox(const QString &caption, const QString &text);

// The same box, leaving `behind` (a modal dialog that asked for it) taking
// keys and clicks while it is open, as the system's box without an owner
// leaves the window behind it. Returns when the box has closed.
void SystemMessageBoxBeside(QWidget *behind, const QString &caption, const QString &text);
