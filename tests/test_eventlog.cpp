// The event log: the exact text of every line, values inserted as data, and
// the creation of the file at start-up.
#include "files/EventLog.h"
#include "game/Game.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"
#include "utils/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace core;

// Qt Test runs the private slots in order of declaration and calls a slot once per row when a slot
// of the same name ending in _data supplies a table. The text checks compare finished strings and
// touch no file. Each file check builds its own GameFixture and takes the log path from its state,
// so no check depends on what another left behind.
class TestEventLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The line functions run while the table is being built, so a row already holds the finished
    // text and lines() only compares. Values must be streamed in the order of the columns.
    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // The time is passed in as text, which keeps the expected lines independent of the clock.
        const QString stamp = "14.03.2011 17:05:03";
        QTest::newRow("name entered") << NameEnteredLine("Вася", stamp) << "Вася: 14.03.2011 17:05:03";
        QTest::newRow("name missing") << NameMissingLine(stamp) << "ДАННЫЕ НЕ ВВЕДЕНЫ! - 14.03.2011 17:05:03";
        QTest::newRow("new game") << NewGameLine(7, 40, 30) << "   Новая игра. Скорость: 7; размер поля: 40*30";
        QTest::newRow("pause, no colon after the speed")
            << PauseLine(125, 3, 2) << "   Пауза. Счет: 125; скорость 3; тур: 2";
        // The reason brings its own punctuation; the line adds only the indent and the figures.
        // Unequal values expose swapped arguments: 50, 10 must come out as 50*10, and the last
        // argument, 0, becomes the file name 0.игра.
        QTest::newRow("won") << GameEndLine("Вы выиграли!", 1234, 30, 12, 50, 10, 0)
                             << "   Вы выиграли! Счет: 1234; скорость: 30; тур: 12; размер поля: 50*10. Файл: 0.игра";
        QTest::newRow("missed") << GameEndLine("Мимо ползунка!", 0, 1, 1, 40, 40, 17)
                                << "   Мимо ползунка! Счет: 0; скорость: 1; тур: 1; размер поля: 40*40. Файл: 17.игра";
        QTest::newRow("figure too large")
            << GameEndLine("Размер фигуры большой!", 5, 0, 1, 10, 10, 3)
            << "   Размер фигуры большой! Счет: 5; скорость: 0; тур: 1; размер поля: 10*10. Файл: 3.игра";
        // The colour is written as one decimal number with blue in the high byte: 255 * 65536 =
        // 16711680. Red in the high byte would give 255 here. The green rows (255 * 256 = 65280)
        // cannot tell the two orders apart.
        QTest::newRow("options, blue is 16711680")
            << OptionsChangedLine(Qt::blue, "12", 40, 40, 5)
            << "   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 12; размер поля: 40*40; "
               "длина нижнего ползунка: 5";
        // The speed is text, not a number, so its leading space survives and two spaces follow the
        // colon.
        QTest::newRow("options, speed text as typed")
            << OptionsChangedLine(Qt::green, " 7%s", 10, 50, 1)
            << "   Изменение параметров: цвет кубиков: 65280; скорость кубика:  7%s; размер поля: 10*50; "
               "длина нижнего ползунка: 1";
        QTest::newRow("figure chosen") << FigureChosenLine("/home/игрок/Мои фигуры/Кубик %d.игра")
                                       << "   Выбран файл для игры: /home/игрок/Мои фигуры/Кубик %d.игра";
        QTest::newRow("closed") << WindowClosedLine(stamp) << "   Закрытие окна: 14.03.2011 17:05:03";
        QTest::newRow("closed during a game")
            << WindowClosedInGameLine(stamp, 560, 4, 3, 45, 20, 9)
            << "   Закрытие окна: 14.03.2011 17:05:03. Счет: 560; скорость: 4; тур: 3; размер поля: 45*20. "
               "Файл: 9.игра";
        QTest::newRow("a name with format marks stays literal")
            << NameEnteredLine("%s и %d%%", stamp) << "%s и %d%%: 14.03.2011 17:05:03";
        QTest::newRow("a reason with format marks stays literal")
            << GameEndLine("%d%s", 1, 2, 3, 4, 5, 6)
            << "   %d%s Счет: 1; скорость: 2; тур: 3; размер поля: 4*5. Файл: 6.игра";
        // The numbered places of the texts are filled in one pass: a "%1" in
        // a player's text is no place of its own, whatever follows it.
        QTest::newRow("a name with numbered places")
            << NameEnteredLine("%1 %2%", stamp) << "%1 %2%: 14.03.2011 17:05:03";
        QTest::newRow("a reason with numbered places")
            << GameEndLine("%1%7 %2", 1, 2, 3, 4, 5, 6)
            << "   %1%7 %2 Счет: 1; скорость: 2; тур: 3; размер поля: 4*5. Файл: 6.игра";
        // If the five values were filled in one after another, with places numbered in argument
        // order, the typed "%3" would turn into 10 and "%5" into 1.
        QTest::newRow("a speed typed with a later place")
            << OptionsChangedLine(Qt::green, "%5%3", 10, 50, 1)
            << "   Изменение параметров: цвет кубиков: 65280; скорость кубика: %5%3; размер поля: 10*50; "
               "длина нижнего ползунка: 1";
        QTest::newRow("a path with numbered places")
            << FigureChosenLine("/home/%1/Кубик %2.игра") << "   Выбран файл для игры: /home/%1/Кубик %2.игра";
        // Numbers are written as they come, with no clamping or range check, even for a size of
        // 0*-20.
        QTest::newRow("negative numbers")
            << NewGameLine(-1, 0, -20) << "   Новая игра. Скорость: -1; размер поля: 0*-20";
    }
    void lines()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void missingLogIsCreatedEmpty()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        // remove() fails on a file that does not exist, so this also proves that the fixture had
        // supplied a log.
        QVERIFY(QFile::remove(s.logFile));
        PrepareLogFile(s.logFile);
        // This must accompany the size check, because QFileInfo reports size 0 for a missing file
        // too.
        QVERIFY(QFileInfo(s.logFile).isFile());
        QCOMPARE(QFileInfo(s.logFile).size(), 0);
    }

    void existingLogIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // These bytes are not valid UTF-8, so decoding and rewriting the log as UTF-8 would change
        // them. The next row, with a bare line feed and no final break, catches any tidying of
        // line ends.
        QTest::newRow("lines") << QByteArray("\xc2\xe0\xf1\xff: 07.03.2008 09:05:03\r\n   x\r\n");
        QTest::newRow("without a final break") << QByteArray("a\nb");
        QTest::newRow("empty") << QByteArray();
    }
    void existingLogIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        GameFixture fixture;
        GameState &s = fixture.state;
        WriteBytes(s.logFile, bytes);
        PrepareLogFile(s.logFile);
        QCOMPARE(ReadBytes(s.logFile), bytes);
    }

    // The old log must be neither moved nor copied: the new one has 0 bytes, not the 5 of
    // "old\r\n", and the old one keeps its content.
    void aLogInASubfolderDoesNotCount()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QVERIFY(QFile::remove(s.logFile));
        QVERIFY(QDir(s.programDir).mkpath("Архив"));
        WriteBytes(s.programDir + "/Архив/" + LogFileName, "old\r\n");
        PrepareLogFile(s.logFile);
        QCOMPARE(QFileInfo(s.logFile).size(), 0);
        QCOMPARE(ReadBytes(s.programDir + "/Архив/" + LogFileName), QByteArray("old\r\n"));
    }

    void aFolderInThePlaceOfTheLogIsReported()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QVERIFY(QFile::remove(s.logFile));
        // Makes a directory at the log's own path, so the name is taken but cannot be opened as a
        // file.
        QVERIFY(QDir().mkpath(s.logFile));
        // Stays empty if nothing is thrown, so the comparison below also fails when the error goes
        // unreported.
        QString text;
        try {
            PrepareLogFile(s.logFile);
        } catch (const PlatformError &e) {
            text = e.text();
        }
        QCOMPARE(text, "Не удается открыть для записи файл \"" + s.logFile + "\": это папка, а не файл");
        // Reporting the error must not remove or replace the folder.
        QVERIFY(QFileInfo(s.logFile).isDir());
    }

    void firstRunWritesTheNameLineFirst()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        QVERIFY(QFile::remove(s.logFile));
        PrepareLogFile(s.logFile);
        // The created file is empty, so this line starts at its first byte. The expected bytes
        // show that each appended line is stored in Windows-1251 and closed with CR LF.
        AppendLine(NameEnteredLine("Петя", "01.02.2003 04:05:06"), s.logFile);
        AppendLine(NewGameLine(1, 40, 40), s.logFile);
        QCOMPARE(ReadBytes(s.logFile),
                 Cp1251("Петя: 01.02.2003 04:05:06\r\n   Новая игра. Скорость: 1; размер поля: 40*40\r\n"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEventLog)
#include "test_eventlog.moc"
