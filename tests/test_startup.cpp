// What the program sets up before its first window: the message bus address
// that keeps the bus library from starting a bus it cannot start.
#include "platform/SessionBus.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void busAddress_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("runtimeDir");
        QTest::addColumn<bool>("busInPlace");
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<QString>("expected");

        const QString runtime = QStringLiteral("/run/user/1000");
        QTest::newRow("nothing to find: the standard place")
            << QString() << runtime << false << false << QStringLiteral("unix:path=/run/user/1000/bus");
        QTest::newRow("the desktop names its bus")
            << QStringLiteral("unix:path=/tmp/other") << runtime << false << false << QString();
        QTest::newRow("a bus in the runtime folder") << QString() << runtime << true << false << QString();
        QTest::newRow("dbus-launch may find or start one") << QString() << runtime << false << true << QString();
        QTest::newRow("no runtime folder") << QString() << QString() << false << false << QString();
        QTest::newRow("a folder name escaped as the address wants it")
            << QString() << QStringLiteral("/tmp/a b;c=d,ё") << false << false
            << QStringLiteral("unix:path=/tmp/a%20b%3bc%3dd%2c%d1%91/bus");
    }
    void busAddress()
    {
        QFETCH(QString, named);
        QFETCH(QString, runtimeDir);
        QFETCH(bool, busInPlace);
        QFETCH(bool, launcher);
        QFETCH(QString, expected);
        QCOMPARE(AddressWithoutFutileAutolaunch(named, runtimeDir, busInPlace, launcher), expected);
    }

    // The process's own environment: nothing named, an empty runtime folder,
    // no dbus-launch on the path.
    void busAddressLandsInTheEnvironment()
    {
        if (QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable())
            QSKIP("dbus-launch is installed here: the bus library is left to it");
        QTemporaryDir runtime;
        QTemporaryDir emptyPath;
        QVERIFY(runtime.isValid() && emptyPath.isValid());
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("PATH", QFile::encodeName(emptyPath.path()));

        AvoidFutileBusAutolaunch();
        const QString set = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        // A named bus is kept as it is.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/named");
        AvoidFutileBusAutolaunch();
        const QString kept = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");

        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("PATH", savedPath);
        if (savedAddress.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
        QCOMPARE(set, QStringLiteral("unix:path=") + runtime.path() + QStringLiteral("/bus"));
        QCOMPARE(kept, QStringLiteral("unix:path=/tmp/named"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
