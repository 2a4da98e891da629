// The leak check that ends every sanitized test program and the program
// itself. A library that the program loads later (the sound driver's, with
// the first message box) keeps its thread-local variables in heap blocks; one
// of them starting 16 bytes into a page made the check die at exit now and
// then ("Tracer caught signal 11"), after every case had passed. Here such a
// block is made on purpose, and the check must still end cleanly, or report
// a real leak.
#include <QProcess>
#include <QtTest>

class TestLeakCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
