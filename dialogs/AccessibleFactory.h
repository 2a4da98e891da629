#pragma once
// A widget class's own accessible interface, installed once as a factory
// that Qt asks when a screen reader (or a test) first asks for a widget of
// the class. A widget calls it in its constructor, before anything it does
// reports a change: the first report fixes the widget's interface for good.
#include <QAccessible>
#include <QLatin1String>

template <typename Widget, typename Interface>
void InstallAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &className, QObject *object) -> QAccessibleInterface * {
            if (className == QLatin1String(Widget::staticMetaObject.className()))
                if (auto *widget = qobject_cast<Widget *>(object))
                    return new Interface(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
