#include "platform/SessionBus.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A value in a bus address: bytes outside the few that may stand as they
// are go as %XX.
QString EscapedAddressValue(const QString &value)
{
    QString escaped;
    for (const char byte : value.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'
            || c == '/' || c == '.' || c == '*')
            escaped += QLatin1Char(char(c));
        else
            escaped += u'%' + QString::number(c, 16).rightJustified(2, u'0');
    }
    return escaped;
}

} // namespace

QString AddressWithoutFutileAutolaunch(const QString &namedAddress, const QString &runtimeDir, bool busInPlace,
                                       bool launcherInstalled)
{
    if (!namedAddress.isEmpty() || runtimeDir.isEmpty() || busInPlace || launcherInstalled)
        return {};
    return QStringLiteral("unix:path=") + EscapedAddressValue(runtimeDir + QStringLiteral("/bus"));
}

void AvoidFutileBusAutolaunch()
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The bus library tries its own installation folder first, then the path.
    const bool launcherInstalled = QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable()
                                   || !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
    const QString address = AddressWithoutFutileAutolaunch(
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), runtimeDir,
        !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus")), launcherInstalled);
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
}
