#pragma once
// The plain system message box: caption, text, OK only, no icon, no owner.
#include <QString>

void SystemMessageBox(const QString &caption, const QString &text);

// Label and message texts break lines with LF CR; the help pages with CR.
// Both become the single '\n' that Qt's widgets expect.
QString DisplayText(const QString &text);
