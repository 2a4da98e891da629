// The program's start without its windows: the folder it keeps its files
// in, the preparing before the name prompt and what the name unlocks.
#include "files/EventLog.h"
#include "game/GameEnd.h"
#include "game/GameVariables.h"
#include "game/Startup.h"
#include "platform/FileSystem.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace core;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char *name) : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray value_;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void programDirIsTheExecutablesWhenWritable()
    {
        QTemporaryDir root;
        const QString dir = root.path() + "/Игры и.прочее";
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(ChooseProgramDir(dir + "/bramvel"), dir);
        // The write test leaves nothing behind.
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void programDirFallsBackToTheUsersDataFolder_data()
    {
        QTest::addColumn<QString>("executable");  // relative to a temporary root
        QTest::addColumn<QString>("xdgDataHome"); // "" unset; relative ones are ignored
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("missing folder, XDG_DATA_HOME") << "missing/bin/bramvel" << "@/xdg" << "@/xdg/bramvel";
        QTest::newRow("folder is a file, XDG_DATA_HOME") << "plain-file/bramvel" << "@/xdg" << "@/xdg/bramvel";
        QTest::newRow("no XDG_DATA_HOME") << "missing/bramvel" << "" << "@/home/.local/share/bramvel";
        QTest::newRow("relative XDG_DATA_HOME") << "missing/bramvel" << "data" << "@/home/.local/share/bramvel";
        QTest::newRow("read-only folder") << "read-only/bramvel" << "@/xdg" << "@/xdg/bramvel";
        // clang-format on
    }
    void programDirFallsBackToTheUsersDataFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        if (executable.startsWith("read-only") && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        EnvGuard home("HOME");
        EnvGuard xdg("XDG_DATA_HOME");
        QTemporaryDir root;
        const auto at = [&](QString path) { return path.replace("@", root.path()); };
        WriteBytes(root.path() + "/plain-file", "x");
        QVERIFY(QDir().mkpath(root.path() + "/home"));
        QVERIFY(QDir().mkpath(root.path() + "/read-only"));
        QFile::setPermissions(root.path() + "/read-only", QFile::ReadOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(root.path() + "/home"));
        if (xdgDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(at(xdgDataHome)));

        const QString chosen = ChooseProgramDir(root.path() + u'/' + executable);
        QFile::setPermissions(root.path() + "/read-only", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(chosen, at(expected));
        QVERIFY(QFileInfo(chosen).isDir());
    }

    void preparesAnEmptyFolder()
    {
        GameFixture fixture;
        QTemporaryDir root;
        const QString dir = root.path() + "/Брамвель и.всё";
        QVERIFY(QDir().mkpath(dir));
        // Whatever was there before, the creation sets its defaults.
        Timer1Interval = 120;
        Score = 99;
        Tour = 7;
        CubeColor = colors::Red;
        FieldWidth = 12;
        FieldHeight = 13;
        PaddleLength = 2;
        FigureIndex = 4;

        PrepareProgram(dir);

        QCOMPARE(ProgramDir, dir);
        QCOMPARE(CounterFile, dir + "/" + CounterFileName);
        QCOMPARE(ReadBytes(CounterFile), QByteArray::fromHex("0d0ad4e0e9eb20b9300d0a"));
        QCOMPARE(LogFile, dir + "/Брамвель-1.txt");
        QVERIFY(QFileInfo(LogFile).isFile());
        QCOMPARE(QFileInfo(LogFile).size(), 0);
        for (int i = 1; i <= 10; ++i) {
            const QString figure = dir + "/Стандарт - Кубик-" + QString::number(i) + ".игра";
            QCOMPARE(FigureList[i], figure);
            QVERIFY2(QFileInfo(figure).isFile(), qPrintable(figure));
        }
        QVERIFY(FigureList[11].isEmpty());
        QCOMPARE(FigureIndex, 1);
        QCOMPARE(FigureFile, FigureList[1]);
        QCOMPARE(Timer1Interval, 300u);
        QCOMPARE(Score, 0);
        QCOMPARE(Tour, 1);
        QCOMPARE(CubeColor, colors::Blue);
        QCOMPARE(FieldWidth, 40);
        QCOMPARE(FieldHeight, 40);
        QCOMPARE(PaddleLength, 5);
        QCOMPARE(GameState, StateNone);
        QCOMPARE(CurrentDirectory(), dir);
        // The first round is set up: ball and paddle in place.
        QCOMPARE(QPoint(BallX, BallY), QPoint(20, 38));
        QCOMPARE(FieldRows().last(), QString(18, u'0') + "11111" + QString(17, u'0'));
    }

    void preparingStopsAtTheFailingStep_data()
    {
        QTest::addColumn<QString>("blocked"); // a folder of this name stands where a file must go
        QTest::addColumn<bool>("logFileSet");
        QTest::newRow("counter file") << "Unit1.dat" << false;
        QTest::newRow("event log") << "Брамвель-1.txt" << true;
    }
    void preparingStopsAtTheFailingStep()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, logFileSet);
        GameFixture fixture;
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.path() + u'/' + blocked));
        LogFile.clear();
        GameState.clear();

        QVERIFY_THROWS_EXCEPTION(PlatformError, PrepareProgram(root.path()));

        QCOMPARE(ProgramDir, root.path());
        QCOMPARE(LogFile.isEmpty(), !logFileSet);
        QVERIFY(FigureList[1].isEmpty());
        QVERIFY(!QFileInfo::exists(root.path() + "/Стандарт - Кубик-1.игра"));
        QCOMPARE(GameState, QString());
    }

    void playerNameUnlocksTheGame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("a name") << "Вася" << true;
        QTest::newRow("no name") << "" << false;
    }
    void playerNameUnlocksTheGame()
    {
        QFETCH(QString, name);
        QFETCH(bool, unlocked);
        GameFixture fixture;
        GameState = StateNone;
        QCOMPARE(AcceptPlayerName(name), unlocked);
        QCOMPARE(PlayerName, name);
        QCOMPARE(GameState, unlocked ? StateStop : StateNone);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
