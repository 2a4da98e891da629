// The leak check that ends every sanitized test program and the program
// itself.
//
// It must see what our code drops wherever the toolkit called it from: a
// block lost in a timer's slot fails the run and the report names our file,
// under the options and suppressions that every sanitized program is built
// with (a suppression that names a whole Qt library hid it).
//
// A library that the program loads later (the sound driver's, with the first
// message box) keeps its thread-local variables in heap blocks; one of them
// starting 16 bytes into a page made the check die at exit now and then
// ("Tracer caught signal 11"), after every case had passed. Here such a block
// is made on purpose, and the check must still end cleanly, or report a real
// leak.
#include <QProcess>
#include <QtTest>

class TestLeakCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reportsABlockLostInATimersSlot_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("leak");
        const QString tests = QStringLiteral(SLOT_LEAK);
        const QString game = QStringLiteral(SLOT_LEAK_GAME);
        QTest::newRow("nothing lost") << tests << false;
        QTest::newRow("4000 bytes lost in the slot") << tests << true;
        // The game's defaults unwind in full: Qt's own functions stand on the
        // stack of the block, and no suppression of the game's may name them.
        QTest::newRow("the game's defaults, nothing lost") << game << false;
        QTest::newRow("the game's defaults, 4000 bytes lost in the slot") << game << true;
    }
    void reportsABlockLostInATimersSlot()
    {
        QFETCH(QString, program);
        QFETCH(bool, leak);
        QProcess run;
        run.start(program, leak ? QStringList{QStringLiteral("leak")} : QStringList());
        QVERIFY2(run.waitForFinished(120000), "slot_leak did not end");
        const QByteArray errors = run.readAllStandardError();
        // Without it the slot never ran, and the rest would prove nothing.
        QVERIFY2(run.readAllStandardOutput().contains("ticked"), errors.constData());
        QVERIFY2(errors.contains("detected memory leaks") == leak, errors.constData());
        QVERIFY2((errors.contains("4000 byte(s)") && errors.contains("slot_leak.cpp")) == leak, errors.constData());
        QCOMPARE(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, !leak);
    }

    void endsCleanlyWithALoadedLibrarysThreadLocalBlock_data()
    {
        QTest::addColumn<bool>("leak");
        QTest::newRow("nothing leaked") << false;
        QTest::newRow("a block leaked") << true;
    }
    void endsCleanlyWithALoadedLibrarysThreadLocalBlock()
    {
        QFETCH(bool, leak);
        QProcess helper;
        QStringList arguments{QStringLiteral(TLS_MODULE)};
        if (leak)
            arguments << QStringLiteral("leak");
        helper.start(QStringLiteral(PARKED_TLS), arguments);
        QVERIFY2(helper.waitForFinished(120000), "parked_tls did not end");
        const QByteArray errors = helper.readAllStandardError();
        // Without it no block reached that place, and the rest would prove nothing.
        QVERIFY2(helper.readAllStandardOutput().contains("parked"), errors.constData());
        QVERIFY2(!errors.contains("Tracer caught") && !errors.contains("encountered a fatal error"),
                 errors.constData());
        QCOMPARE(errors.contains("detected memory leaks"), leak);
        QCOMPARE(helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0, !leak);
    }
};

QTEST_GUILESS_MAIN(TestLeakCheck)
#include "test_leakcheck.moc"
