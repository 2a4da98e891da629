#include "platform/FontSetup.h"
#include "platform/QtTexts.h"
#include "platform/SessionPlatform.h"
#include "platform/WaitClock.h"
#include "windows/MainWindow.h"
#include "windows/SplashScreen.h"
#include "windows/UntitledWindows.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QVersionNumber>

#include <memory>

namespace {

// Qt 6.4's Wayland plugin can hang in the application's teardown when the
// compositor is still sending: it stops its two reading threads one after the
// other, and the first may leave a read it had begun, for which the second
// then waits for ever. There the application is left to the end of the
// process, which closes the connection itself. Qt 6.8's plugin tears down
// cleanly: a game played and closed 45 times (under KWin 6.3 and sway 1.10)
// ended every time.
bool TeardownMayHang()
{
    const QVersionNumber qt = QLibraryInfo::version();
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && qt.majorVersion() == 6
           && qt.minorVersion() == 4;
}

} // namespace

int main(int argc, char *argv[])
{
    // The name prompt's text would wait for the font configuration; it is
    // read on a second core while the toolkit connects to the display (the
    // prompt maps 5-6 % sooner in a desktop session).
    FontSetupInBackground fonts;
    // GNOME's compositor neither frames nor places a Wayland client's windows;
    // there the game goes through the session's X server.
    SessionArguments arguments(argc, argv);
    auto app = std::make_unique<QApplication>(arguments.Count(), arguments.Values());
    fonts.Wait();
    // Desktop shells find the name "Брамвель" and the icon through the
    // desktop entry. No application display name is set: the window system
    // integration would append it to every dialog's own caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("bramvel"));
    // Qt's own dialogs and buttons speak Russian like the rest.
    InstallQtRussianTexts();
    NameUntitledWindowsAfterTheGame();

    int result = 0;
    {
        EventLoopClock clock;
        MainWindow mainWindow(clock); // prepares the files and asks for the name
        SplashScreen splash(3000);
        splash.exec(); // until it has closed itself
        mainWindow.show();
        result = app->exec();
    }
    if (TeardownMayHang())
        (void)app.release(); // still reachable through QCoreApplication::instance()
    return result;
}
