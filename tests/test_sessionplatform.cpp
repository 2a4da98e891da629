// The platform the program asks the toolkit for, by the session it starts in.
#include "platform/SessionPlatform.h"
#include "testsupport/TestSupport.h"

#include <QtTest>

#include <algorithm>
#include <vector>

// Pins down how the start of the program chooses between X11 and whatever the toolkit would pick,
// without opening a window or asking a real compositor. The choice() table feeds made-up session
// facts and a canned probe answer to ChooseSessionPlatform and checks both the result and whether
// the probe was called. platformOnTheCommandLine() checks which argument lists count as naming a
// platform. choiceIsPassedAsArguments() then runs the decision through real environment variables
// and an argv. The declaration below lets the enum travel through a QTest data column.
Q_DECLARE_METATYPE(SessionPlatform)

namespace {

// A probe's answer in a table row: "frames", "bare" or "none" (could not ask).
std::optional<bool> ProbeAnswer(const QString &answer)
{
    // Not being able to ask is kept apart from a "bare" answer: with the same facts, nullopt must
    // leave the choice to the toolkit while false must give X11.
    if (answer == u"none")
        return std::nullopt;
    return answer == u"frames";
}

} // namespace

class TestSessionPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<bool>("platformArgument");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("waylandSocket");
        QTest::addColumn<QByteArray>("x11Display");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<SessionPlatform>("expected");
        QTest::addColumn<bool>("probed");
        const auto X11 = SessionPlatform::X11;
        const auto Toolkit = SessionPlatform::AsToolkitChooses;
        // clang-format off
        QTest::newRow("compositor without frames, XWayland") << QByteArray() << false << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << "bare" << X11 << true;
        // This row and the next differ from the first only in the probe's answer, so the three
        // together show that X11 is taken on a definite "no frames" and on nothing else.
        QTest::newRow("compositor with frames") << QByteArray() << false << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << "frames" << Toolkit << true;
        QTest::newRow("compositor not reached") << QByteArray() << false << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << "none" << Toolkit << true;
        // From here on one of the facts settles the matter, so the probe must not run. Without an
        // X display there is nothing to switch to, whatever the compositor would say.
        QTest::newRow("no XWayland") << QByteArray() << false << QByteArray("wayland-0") << QByteArray() << QByteArray() << "bare" << Toolkit << false;
        QTest::newRow("X session") << QByteArray() << false << QByteArray() << QByteArray() << QByteArray(":0") << "bare" << Toolkit << false;
        // WAYLAND_SOCKET carries the number of an already open connection, which serves one client
        // connection only; a probe would use it up before the toolkit gets to it.
        QTest::newRow("connection handed over") << QByteArray() << false << QByteArray("wayland-0") << QByteArray("5") << QByteArray(":0") << "bare" << Toolkit << false;
        QTest::newRow("player's QT_QPA_PLATFORM=wayland") << QByteArray("wayland") << false << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << "bare" << Toolkit << false;
        // The expected platform would be the same if the probe were asked here, so the last column
        // is what tells the two cases apart.
        QTest::newRow("player's QT_QPA_PLATFORM=xcb") << QByteArray("xcb") << false << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << "frames" << Toolkit << false;
        QTest::newRow("player's -platform") << QByteArray() << true << QByteArray("wayland-0") << QByteArray() << QByteArray(":0") << "bare" << Toolkit << false;
        // clang-format on
    }
    void choice()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(bool, platformArgument);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, waylandSocket);
        QFETCH(QByteArray, x11Display);
        QFETCH(QString, probe);
        QFETCH(SessionPlatform, expected);
        QFETCH(bool, probed);
        const SessionFacts facts{qpaPlatform, platformArgument, waylandDisplay, waylandSocket, x11Display};
        bool asked = false;
        // Called back only if ChooseSessionPlatform wants an answer; the capture by reference lets
        // it record that in asked for the second comparison.
        const auto answer = [&] {
            asked = true;
            return ProbeAnswer(probe);
        };
        QCOMPARE(ChooseSessionPlatform(facts, answer), expected);
        // The compositor is asked only where its answer decides: it costs a
        // connection at every start.
        QCOMPARE(asked, probed);
    }

    void platformOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<bool>("named");
        // clang-format off
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << true;
        QTest::newRow("--platform wayland") << QStringList{"--platform", "wayland"} << true;
        QTest::newRow("among others") << QStringList{"-style", "fusion", "-platform", "xcb", "-reverse"} << true;
        // The option needs a value after it: as the last argument it names no platform.
        QTest::newRow("without its name") << QStringList{"-platform"} << false;
        // The text starts with "-platform" but goes on, so a comparison by prefix would fail this
        // row.
        QTest::newRow("as another option's value") << QStringList{"-style", "-platformtheme"} << false;
        // clang-format on
    }
    void platformOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, named);
        // Owns the text that argv points into, so it has to live until NamesPlatform returns. The
        // first entry takes the place of the program's name.
        std::vector<QByteArray> bytes{"bramvel"};
        for (const QString &a : arguments)
            bytes.push_back(a.toUtf8());
        std::vector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv.push_back(b.constData());
        // The closing null is not part of the count: for "-platform xcb" the count is 3 and argv
        // holds 4 pointers.
        argv.push_back(nullptr);
        QCOMPARE(NamesPlatform(int(bytes.size()), argv.data()), named);
    }

    // The choice reaches the application through its arguments alone: the
    // environment, which programs started from the game inherit, stays as it was.
    void choiceIsPassedAsArguments()
    {
        EnvGuard qpa("QT_QPA_PLATFORM");
        EnvGuard wayland("WAYLAND_DISPLAY");
        EnvGuard socket("WAYLAND_SOCKET");
        EnvGuard x11("DISPLAY");
        // These four settings repeat the first row of choice(): both displays are there, nothing
        // is chosen by hand, and the probe below reports no frames.
        qunsetenv("QT_QPA_PLATFORM");
        qunsetenv("WAYLAND_SOCKET");
        qputenv("WAYLAND_DISPLAY", "wayland-7");
        qputenv("DISPLAY", ":7");
        char name[] = "bramvel";
        char style[] = "-style";
        char fusion[] = "fusion";
        char *given[] = {name, style, fusion, nullptr};
        SessionArguments toX(3, given, [] { return std::optional<bool>(false); });
        QStringList arguments;
        for (int i = 0; i < toX.Count(); ++i)
            arguments << QString::fromUtf8(toX.Values()[i]);
        // The pair goes after the given arguments, which keep their order. Qt tries the platforms
        // of a semicolon list in turn, so Wayland remains as the fallback when xcb cannot start.
        QCOMPARE(arguments, (QStringList{"bramvel", "-style", "fusion", "-platform", "xcb;wayland"}));
        QCOMPARE(toX.Values()[toX.Count()], nullptr);
        QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));

        // Where the compositor frames windows the arguments are left alone.
        SessionArguments asGiven(3, given, [] { return std::optional<bool>(true); });
        QCOMPARE(asGiven.Count(), 3);
        // Four entries are compared, the closing null included, and as pointers rather than as
        // text.
        QVERIFY(std::equal(given, given + 4, asGiven.Values()));
    }
};

QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "test_sessionplatform.moc"
