/*
 * Installs one application-wide event filter that gives the game's title to top-level widgets
 * shown without one. The filter object belongs to the application and carries a name, by which a
 * later call finds it and does nothing.
 */
#include "windows/UntitledWindows.h"

#include "game/GameState.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class UntitledWindowNamer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->windowTitle().isEmpty())
                widget->setWindowTitle(core::ProgramTitle);
        }
        // False lets the Show event carry on to the widget as usual.
        return false;
    }
};

} // namespace

void NameUntitledWindowsAfterTheGame()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QString name = QStringLiteral("untitled-window-namer");
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *namer = new UntitledWindowNamer(app);
    namer->setObjectName(name);
    app->installEventFilter(namer);
}
