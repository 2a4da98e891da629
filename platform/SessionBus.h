#pragma once
// The desktop's message bus, which the toolkit's accessibility bridge asks
// for when the first window appears. Where the environment names no bus and
// none is at its standard place in the runtime folder, the bus library falls
// back to having dbus-launch start one for the display. Without dbus-launch
// that can only fail, after a process fork and a few failed program starts
// that the first window waits for.
#include <QString>

// The bus address to give the bus library so that it does not fall back to
// dbus-launch where that cannot work: the standard place in the runtime
// folder, where nothing listens. Empty when the library is to be left alone:
// a bus is named or in place, dbus-launch is installed, or there is no
// runtime folder to point at.
QString AddressWithoutFutileAutolaunch(const QString &namedAddress, const QString &runtimeDir, bool busInPlace,
                                       bool launcherInstalled);

// Applies the above to this process's environment, before the first window.
void AvoidFutileBusAutolaunch();
