#include "dialogs/SystemMessageBox.h"

#include "utils/DialogLayout.h"

#include <QEventLoop>
#include <QIcon>
#include <QPushButton>
#include <QWindow>

namespace {

class PlainBox : public QMessageBox {
public:
    PlainBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QWidget *owner)
        : QMessageBox(icon, caption, text, QMessageBox::Ok, owner)
    {
        setTextFormat(Qt::PlainText);
        // A plain box: the style's picture on the button would be an icon after all.
        button(QMessageBox::Ok)->setIcon(QIcon());
    }
};

} // namespace

void ShowPlainMessageBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QWidget *owner)
{
    PlainBox box(icon, caption, text, owner);
    box.exec();
}

// No owner: the box belongs to no window, as the system's own would.
void SystemMessageBox(const QString &caption, const QString &text)
{
    ShowPlainMessageBox(QMessageBox::NoIcon, caption, text, nullptr);
}

void SystemMessageBoxBeside(QWidget *behind, const QString &caption, const QString &text)
{
    PlainBox box(QMessageBox::NoIcon, caption, text, nullptr);
    box.setWindowModality(Qt::NonModal);
    box.show();
    // Qt keeps every window but a modal dialog's own from input. For that rule
    // alone the box is made a transient of the dialog behind, once shown: the
    // window system has been shown a box of no window, centred on the screen.
    QWindow *behindWindow = behind ? behind->window()->windowHandle() : nullptr;
    if (behindWindow && box.windowHandle())
        box.windowHandle()->setTransientParent(behindWindow);
    // The keys go to the box first, and back to the dialog once it has closed.
    // Asked of the windows themselves: for Qt a transient of the active window
    // counts as active already.
    if (box.windowHandle())
        box.windowHandle()->requestActivate();
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (behindWindow && behindWindow->isVisible())
        behindWindow->requestActivate();
}
