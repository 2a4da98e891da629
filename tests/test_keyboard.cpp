// Keys and clicks in every mode of the game.
#include "game/Game.h"
#include "platform/PlatformError.h"
#include "testsupport/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace core;

// Both enums are columns of the data tables below, and QTest::addColumn accepts only types
// declared to the meta-type system.
Q_DECLARE_METATYPE(core::Mode)
Q_DECLARE_METATYPE(core::Key)

namespace {

// Gives the bottom row as one digit per cell, 0 for empty and 1 for the paddle, so a paddle of
// five cells at 3 in a field of ten reads 0001111100.
QString BottomRow(const GameState &s)
{
    QString row;
    for (int x = 0; x < s.fieldWidth; ++x)
        row += QString::number(s.Cell(x, s.fieldHeight - 1));
    return row;
}

// A 10 x 10 game with the figure "2" and the paddle at `left`.
void SetUpGame(GameFixture &fixture, Mode mode, int left = 3, int length = 5)
{
    GameState &s = fixture.state;
    // The size and the figure file must be set before NewRound, which lays out the board from
    // them.
    s.fieldWidth = s.fieldHeight = 10;
    s.paddleLength = length;
    s.playerName = "Игрок";
    s.figureFile = WriteFigure(fixture.Path("одна.игра"), {"2"});
    // The round is always prepared as in a running game; the mode the test asked for is put in
    // afterwards.
    s.mode = Mode::Playing;
    fixture.game.NewRound();
    s.mode = mode;
    // This replaces the paddle on the board only, not on the screen. A test that looks at paddle
    // pixels has to paint the row first. paddleLeft must agree with the cells, or the next move
    // would start from the wrong place.
    for (int x = 0; x < 10; ++x)
        s.board[x - BoardMinX][9] = x >= left && x < left + length ? CellPaddle : CellEmpty;
    s.paddleLeft = left;
}

} // namespace

// The tests go in through PressKey, ClickField and Tick, as the window would, and then read the
// mode, the board, the pixels and the log. Each one builds its own GameFixture.
class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysInEveryMode_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Key>("key");
        QTest::addColumn<int>("paddleLeft"); // the paddle starts at 3
        QTest::addColumn<Mode>("modeAfter");
        QTest::addColumn<QByteArray>("log");
        // The speed in this line is the 2 the test sets beforehand: a new game resets the score
        // and the tour, but not the speed.
        const QByteArray newGame = Cp1251("   Новая игра. Скорость: 2; размер поля: 10*10\r\n");
        // clang-format off
        QTest::newRow("play: left") << Mode::Playing << Key::Left << 2 << Mode::Playing << QByteArray();
        QTest::newRow("play: right") << Mode::Playing << Key::Right << 4 << Mode::Playing << QByteArray();
        QTest::newRow("play: F3 pauses") << Mode::Playing << Key::Pause << 3 << Mode::Paused
                                         << Cp1251("   Пауза. Счет: 9; скорость 2; тур: 4\r\n");
        QTest::newRow("play: F1 nothing") << Mode::Playing << Key::Help << 3 << Mode::Playing << QByteArray();
        QTest::newRow("play: another key nothing") << Mode::Playing << Key::Other << 3 << Mode::Playing << QByteArray();
        QTest::newRow("pause: left nothing") << Mode::Paused << Key::Left << 3 << Mode::Paused << QByteArray();
        QTest::newRow("pause: right nothing") << Mode::Paused << Key::Right << 3 << Mode::Paused << QByteArray();
        // Pausing writes a log line, resuming does not, so the expected log is empty here.
        QTest::newRow("pause: F3 resumes, no line") << Mode::Paused << Key::Pause << 3 << Mode::Playing << QByteArray();
        QTest::newRow("stop: left nothing") << Mode::Stopped << Key::Left << 3 << Mode::Stopped << QByteArray();
        QTest::newRow("stop: F3 nothing") << Mode::Stopped << Key::Pause << 3 << Mode::Stopped << QByteArray();
        QTest::newRow("stop: F5 nothing") << Mode::Stopped << Key::Options << 3 << Mode::Stopped << QByteArray();
        // A start whose preparing failed set no mode: the keys act as in a stopped game.
        QTest::newRow("unprepared: left nothing") << Mode::Unprepared << Key::Left << 3 << Mode::Unprepared << QByteArray();
        QTest::newRow("unprepared: F3 nothing") << Mode::Unprepared << Key::Pause << 3 << Mode::Unprepared << QByteArray();
        QTest::newRow("stop: F2 new game") << Mode::Stopped << Key::NewGame << 3 << Mode::Playing << newGame;
        QTest::newRow("play: F2 new game") << Mode::Playing << Key::NewGame << 3 << Mode::Playing << newGame;
        QTest::newRow("pause: F2 new game") << Mode::Paused << Key::NewGame << 3 << Mode::Playing << newGame;
        QTest::newRow("unprepared: F2 new game") << Mode::Unprepared << Key::NewGame << 3 << Mode::Playing << newGame;
        // clang-format on
    }
    void keysInEveryMode()
    {
        QFETCH(Mode, mode);
        QFETCH(Key, key);
        QFETCH(int, paddleLeft);
        QFETCH(Mode, modeAfter);
        QFETCH(QByteArray, log);
        GameFixture fixture;
        GameState &s = fixture.state;
        SetUpGame(fixture, mode);
        // None of these is a starting value, so a reset by F2 shows, and so does an unwanted reset
        // by another key.
        s.score = 9;
        s.speed = 2;
        s.tour = 4;
        // A field of 10 x 10 cells covers 100 x 100 pixels, so this mark lies far outside it and
        // painting cells never reaches it.
        s.field.SetPenColor(Qt::black); // a mark that only a repaint of the field takes away
        s.field.MoveTo(450, 450);
        s.field.LineTo(460, 450);
        fixture.game.PressKey(key);
        QCOMPARE(s.mode, modeAfter);
        QCOMPARE(ReadBytes(s.logFile), log);
        QCOMPARE(fixture.messages.size(), 0);
        QCOMPARE(fixture.closes.size(), 0);
        if (key == Key::NewGame) {
            QCOMPARE(s.score, 0);
            QCOMPARE(s.tour, 1);
            QCOMPARE(s.field.Pixels().pixelColor(455, 450), FieldColor); // the window was repainted
            // The new round puts the paddle back at 3 and the single cube at (4, 4).
            QCOMPARE(BottomRow(s), QStringLiteral("0001111100"));
            QCOMPARE(s.Cell(4, 4), CellCube);
        } else {
            QCOMPARE(s.paddleLeft, paddleLeft);
            // Five paddle cells leave five empty ones to share between both sides: with the paddle
            // at 2 the row is 0011111000.
            QCOMPARE(BottomRow(s), QString(paddleLeft, u'0') + QString(5, u'1') + QString(5 - paddleLeft, u'0'));
            QCOMPARE(s.score, 9);
            QCOMPARE(s.field.Pixels().pixelColor(455, 450), Qt::black);
        }
    }

    // At a wall the key must do nothing. A paddle of one cell is the tightest case, since the cell
    // it leaves is its whole length. Length 7 at 2 covers cells 2 to 8 and moves to 3 to 9, flush
    // with the right wall.
    void paddleMovePaintsTwoCells_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("length");
        QTest::addColumn<Key>("key");
        QTest::addColumn<QString>("row");
        QTest::newRow("left at the wall: nothing") << 0 << 5 << Key::Left << "1111100000";
        QTest::newRow("right at the wall: nothing") << 5 << 5 << Key::Right << "0000011111";
        QTest::newRow("length 1 left") << 4 << 1 << Key::Left << "0001000000";
        QTest::newRow("length 1 right") << 4 << 1 << Key::Right << "0000010000";
        QTest::newRow("length 7 right to the wall") << 2 << 7 << Key::Right << "0001111111";
    }
    void paddleMovePaintsTwoCells()
    {
        QFETCH(int, left);
        QFETCH(int, length);
        QFETCH(Key, key);
        QFETCH(QString, row);
        GameFixture fixture;
        GameState &s = fixture.state;
        SetUpGame(fixture, Mode::Playing, left, length);
        // SetUpGame changed the board without painting it, so the pixels have to be brought in
        // line first. Each cell is given the code it already has.
        for (int x = 0; x < 10; ++x) // the screen as the board says
            s.PaintCell(x, 9, s.Cell(x, 9) == CellPaddle ? Qt::green : Qt::white, s.Cell(x, 9));
        // Held by value, so the picture from before the key stays as it was while s.field is drawn
        // on.
        const FieldCanvas before = s.field;
        fixture.game.PressKey(key);
        QCOMPARE(BottomRow(s), row);
        // The first 1 in the expected row is the paddle's left end.
        QCOMPARE(s.paddleLeft, int(row.indexOf(u'1')));
        int changedCells = 0;
        for (int x = 0; x < 10; ++x) {
            // The pixel looked at is the middle of the cell: in row 9 that is y = 95, and for
            // column 3 it is x = 35.
            const QColor now = s.field.Pixels().pixelColor(10 * x + 5, 95);
            QCOMPARE(now, row[x] == u'1' ? Qt::green : Qt::white);
            changedCells += now != before.Pixels().pixelColor(10 * x + 5, 95) ? 1 : 0;
        }
        // A move frees one cell and takes one. From 2 to 3 with length 7, cell 2 turns white and
        // cell 9 green, while the cells between keep their colour.
        QVERIFY(changedCells == 0 || changedCells == 2);
        // These two rows occur only in the wall cases, where the whole picture must stay the same,
        // not just the ten pixels looked at.
        if (row == QStringLiteral("1111100000") || row == QStringLiteral("0000011111"))
            QCOMPARE(s.field.Pixels(), before.Pixels());
    }

    // Without a name even the keys that do nothing in a game, such as F1, must bring up the
    // message.
    void anyKeyWithoutANameShowsTheMessageAndCloses_data()
    {
        QTest::addColumn<Key>("key");
        for (const Key key : {Key::Left, Key::Right, Key::NewGame, Key::Pause, Key::Help, Key::Options, Key::Other})
            QTest::addRow("key %d", int(key)) << key;
    }
    void anyKeyWithoutANameShowsTheMessageAndCloses()
    {
        QFETCH(Key, key);
        GameFixture fixture;
        fixture.state.mode = Mode::NoName;
        fixture.game.PressKey(key);
        QCOMPARE(fixture.messages.size(), 1);
        // The signal's arguments come in the order title, text, kind.
        const QList<QVariant> box = fixture.messages.first();
        QCOMPARE(box[0].toString(), QStringLiteral("Брамвель"));
        QCOMPARE(box[1].toString(),
                 QStringLiteral("Невозможно сыграть в игру \"Брамвель\", так как Вы не ввели свое имя. При нажатии "
                                "любой кнопки программа закроется"));
        QCOMPARE(box[2].value<MessageKind>(), MessageKind::Information);
        // One request to close follows the one message. The mode stays as it was and nothing is
        // logged.
        QCOMPARE(fixture.closes.size(), 1);
        QCOMPARE(fixture.state.mode, Mode::NoName);
        QVERIFY(ReadBytes(fixture.state.logFile).isEmpty());
    }

    void pauseTwiceWritesOneLineAndCoversTheMark()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        SetUpGame(fixture, Mode::Playing);
        fixture.game.PressKey(Key::Pause);
        fixture.game.Tick(); // draws the pause mark
        QCOMPARE(s.field.Pixels().pixelColor(0, 0), Qt::blue);
        fixture.game.PressKey(Key::Pause);
        QCOMPARE(s.mode, Mode::Playing);
        // The mark is gone as soon as the second key press returns; no further tick is needed to
        // cover it.
        QCOMPARE(s.field.Pixels().pixelColor(0, 0), Qt::white);
        QCOMPARE(s.field.Pixels().pixelColor(60, 10), Qt::white); // twenty spaces cover the whole mark
        QCOMPARE(ReadBytes(s.logFile).count('\n'), 1);
    }

    void newGameKeepsTheSpeedTheLastGameReached()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        SetUpGame(fixture, Mode::Stopped);
        // The tick that follows is needed: it works out the speed from the period, and the new
        // game then logs that speed. 270 gives speed 4.
        s.tickPeriod = 270; // three won tours
        fixture.game.Tick();
        fixture.game.PressKey(Key::NewGame);
        QCOMPARE(ReadBytes(s.logFile), Cp1251("   Новая игра. Скорость: 4; размер поля: 10*10\r\n"));
        QCOMPARE(s.tickPeriod, 270u);
    }

    // A new game sets the mode, the score and the tour, then writes its log line, and only then
    // lays out the round. A failing log therefore leaves the game playing on the old board.
    void newGameWithoutLogStopsBeforeTheRound()
    {
        GameFixture fixture;
        GameState &s = fixture.state;
        SetUpGame(fixture, Mode::Stopped);
        // The figure's only cube belongs at (4, 4), so a cube at (1, 1) can survive only if no new
        // round was laid out.
        s.board[1 - BoardMinX][1] = CellCube;
        s.score = 5;
        QFile::remove(s.logFile);
        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.game.PressKey(Key::NewGame));
        QCOMPARE(s.mode, Mode::Playing);
        QCOMPARE(s.score, 0);
        QCOMPARE(s.tour, 1);
        QCOMPARE(s.Cell(1, 1), CellCube); // the board as it was
    }

    // A click repaints only while a game is playing or paused; in the other modes the blanked
    // field stays blank.
    void clickRepaintsEveryNonEmptyCellInTheCubeColour_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("play") << Mode::Playing << true;
        QTest::newRow("pause") << Mode::Paused << true;
        QTest::newRow("stop") << Mode::Stopped << false;
        QTest::newRow("no name") << Mode::NoName << false;
        QTest::newRow("unprepared") << Mode::Unprepared << false;
    }
    void clickRepaintsEveryNonEmptyCellInTheCubeColour()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, repaints);
        GameFixture fixture;
        GameState &s = fixture.state;
        SetUpGame(fixture, mode);
        s.cubeColor = Qt::magenta;
        // Blanks the picture but not the board, so whatever colour is seen afterwards was painted
        // by the click.
        s.field.Clear(FieldColor);
        fixture.game.ClickField();
        const QColor expected = repaints ? Qt::magenta : Qt::white;
        QCOMPARE(s.field.Pixels().pixelColor(45, 45), expected);  // the cube
        // The paddle takes the cube colour as well, not its usual green: the click looks only at
        // whether a cell is empty.
        QCOMPARE(s.field.Pixels().pixelColor(35, 95), expected);  // a paddle cell
        QCOMPARE(s.field.Pixels().pixelColor(15, 15), Qt::white); // an empty cell
        QCOMPARE(s.Cell(3, 9), CellPaddle);                       // codes unchanged
    }
};

// As the Q_OBJECT class is defined in a .cpp file, its moc output has to be included below, or the
// test would not link.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
