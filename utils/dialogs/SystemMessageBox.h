#pragma once
// The platform's plain message boxes.
#include <QMessageBox>
#include <QString>

// A box of the platform's own kind: the text shown as given, never as markup
// (paths and names may hold '<' or '&'), and an OK button without the
// style's picture on it. Returns when it has closed.
void ShowPlainMessageBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QWidget *owner);

// The plain system message box: caption, text, OK only, no icon, no owner.
void SystemMessageBox(const QString &caption, const QString &text);
