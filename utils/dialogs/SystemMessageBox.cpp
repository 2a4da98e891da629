#include "utils/dialogs/SystemMessageBox.h"

#include "utils/DialogLayout.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

void SystemMessageBox(const QString &caption, const QString &text)
{
    // No parent: the box belongs to no window, as the system's own would.
    QMessageBox box(QMessageBox::NoIcon, caption, DisplayText(text), QMessageBox::Ok);
    // Paths and names may hold '<' or '&'; they are shown as typed.
    box.setTextFormat(Qt::PlainText);
    // A plain box: the style's picture on the button would be an icon after all.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

QString DisplayText(const QString &text) { return TextLines(text).join(u'\n'); }
