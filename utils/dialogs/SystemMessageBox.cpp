#include "utils/dialogs/SystemMessageBox.h"

#include "utils/DialogLayout.h"

#include <QIcon>
#include <QPushButton>

void ShowPlainMessageBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QWidget *owner)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

// No owner: the box belongs to no window, as the system's own would.
void SystemMessageBox(const QString &caption, const QString &text)
{
    ShowPlainMessageBox(QMessageBox::NoIcon, caption, DisplayText(text), nullptr);
}
