#include "platform/FontSetup.h"
#include "platform/QtTexts.h"
#include "platform/SessionPlatform.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/UntitledWindows.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    // A tick repaints a cell or two. Through shared memory the toolkit has
    // to wait for the X server to finish reading the last repaint before it
    // may draw the next, a round trip on every tick; pixels sent with the
    // request cost the program and the server less.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // The name prompt's text would wait for the font configuration; it is
    // read on a second core while the toolkit connects to the display.
    FontSetupInBackground fonts;
    ChoosePlatformForSession(argc, argv);
    // The application is never torn down: the system closes its connection
    // to the display when the process ends. Qt 6.4's Wayland plugin can hang
    // in that teardown when the compositor is still sending: it stops its two
    // reading threads one after the other, and the first may leave a read it
    // had begun, for which the second then waits for ever.
    static QApplication &app = *new QApplication(argc, argv);
    fonts.Wait();
    // Desktop shells find the name "Брамвель" and the icon through the
    // desktop entry. No application display name is set: the window system
    // integration would append it to every dialog's own caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("bramvel"));
    // Qt's own dialogs and buttons speak Russian like the rest; without the
    // catalogue they keep their English.
    InstallQtRussianTexts();
    NameUntitledWindowsAfterTheGame();

    // The main window prepares everything and asks for the name while it is
    // created, before any other window exists.
    std::unique_ptr<TForm1> mainWindow(new TForm1());
    Form1 = mainWindow.get();
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    // Shows the splash for three seconds and returns when it has closed.
    std::unique_ptr<TForm4> splash(new TForm4());
    Form4 = splash.get();

    Form1->show();
    const int result = app.exec();

    Form4 = nullptr;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
    splash.reset();
    mainWindow.reset(); // takes the dialogs with it
    return result;
}
