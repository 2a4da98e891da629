// The main window, driven as the player drives it: its start with the name
// prompt, labels, menu, keys, ticks and closing, the error handler and the
// field view. What the core decides at the start and the closing is tested
// without the window (test_startup, test_gameend).
#include "files/EventLog.h"
#include "game/GameVariables.h"
#include "game/Keyboard.h"
#include "platform/FieldCanvas.h"
#include "platform/PlatformError.h"
#include "platform/WaitClock.h"
#include "resources/Pictures.h"
#include "testsupport/TestSupport.h"
#include "windows/ErrorHandler.h"
#include "windows/FieldView.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using namespace core;

namespace {

// Runs `action` on the next modal window to appear, from inside its loop.
void OnNextModal(std::function<void(QWidget *)> action)
{
    auto *poll = new QTimer(qApp);
    poll->setObjectName("modal-watch");
    auto seen = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seen, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || *seen)
            return;
        *seen = true;
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start(10);
}

// Answers the name prompt: types the name and confirms, or cancels it.
void AnswerNamePrompt(const QString &name)
{
    OnNextModal([name](QWidget *dialog) {
        if (name.isEmpty()) {
            dialog->close();
            return;
        }
        QWidget *edit = dialog->focusWidget();
        if (!edit)
            edit = dialog->findChild<QLineEdit *>();
        QVERIFY(edit);
        for (const QChar c : name) // as typed, Cyrillic letters included
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text().remove(u'&') == "OK") {
                button->click();
                return;
            }
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// Closes the next modal window, noting its text when it is a QMessageBox.
struct SeenBox {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString className;
};

std::shared_ptr<SeenBox> CloseNextModal()
{
    auto seen = std::make_shared<SeenBox>();
    OnNextModal([seen](QWidget *modal) {
        seen->shown = true;
        seen->className = QString::fromLatin1(modal->metaObject()->className());
        seen->caption = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen->text = box->text().remove(BreakPoint); // as the player reads it
            seen->icon = box->icon();
        }
        modal->close();
    });
    return seen;
}

QString Describe(const QWidget *widget, const QRect &client)
{
    QString text;
    QDebug(&text) << widget << widget->geometry() << "in" << client;
    return text;
}

// A label's text as the player reads it.
QString Shown(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    // A window over a fresh program folder, its name prompt answered.
    std::unique_ptr<TForm1> OpenWindow(const QString &dir, const QString &name)
    {
        AnswerNamePrompt(name);
        auto form = std::make_unique<TForm1>(dir);
        form->show();
        return form;
    }

private Q_SLOTS:
    void cleanup()
    {
        // A watch that saw no modal window must not act in the next test.
        for (QTimer *watch : qApp->findChildren<QTimer *>("modal-watch", Qt::FindDirectChildrenOnly))
            delete watch;
    }

    void guardedHandlersShowTheirError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("platform error") << 0 << "Не удается открыть файл \"/нет/<b>файла</b>\": файл не существует";
        QTest::newRow("standard exception") << 1 << "сломалось";
        QTest::newRow("out of memory") << 3 << "Недостаточно памяти";
        QTest::newRow("anything else") << 2 << "Неизвестная ошибка";
    }
    void guardedHandlersShowTheirError()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        auto seen = CloseNextModal();
        bool after = false;
        Guarded([&] {
            if (kind == 0)
                throw CannotOpenFile("/нет/<b>файла</b>", ENOENT);
            if (kind == 1)
                throw std::runtime_error("сломалось");
            if (kind == 3)
                throw std::bad_alloc();
            throw 42;
            after = true;
        });
        QVERIFY(!after);
        QVERIFY(seen->shown);
        QCOMPARE(seen->caption, "Брамвель");
        QCOMPARE(seen->text, expected);
        QCOMPARE(seen->icon, QMessageBox::Critical);
    }

    // A folder name too long for one line wraps inside the box instead of
    // running past its edge.
    void errorBoxWrapsALongPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("one long folder name") << QString(120, u'ш');
        QTest::newRow("many folders") << QStringLiteral("папка с играми/").repeated(12);
        QTest::newRow("a long name with letters beyond the BMP") << QStringLiteral("😀").repeated(60);
    }
    void errorBoxWrapsALongPath()
    {
        QFETCH(QString, folder);
        const QString path = "/home/игрок/" + folder + "/Стандарт - Кубик-1.игра";
        const QString text = CannotOpenFile(path, ENOENT).text();
        bool checked = false;
        OnNextModal([&](QWidget *modal) {
            [&] { // a failed check leaves the lambda; the box is closed all the same
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                QTRY_VERIFY(box->isVisible());
                auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                QVERIFY(label);
                QCOMPARE(label->text().remove(BreakPoint), text);
                const QString shown = label->text();
                for (qsizetype i = 0; i + 1 < shown.size(); ++i)
                    QVERIFY2(shown[i] != BreakPoint || !shown[i + 1].isLowSurrogate(), "a character split in two");
                // Every line of the wrapped text lies within the label, and the label within the box.
                const QRect needed = QFontMetrics(label->font())
                                         .boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap,
                                                       label->text());
                QVERIFY2(needed.width() <= label->width(), qPrintable(QString::number(needed.width())));
                QVERIFY(needed.height() <= label->height());
                QVERIFY(box->rect().contains(label->geometry()));
                QVERIFY(box->width() <= box->screen()->availableGeometry().width());
                checked = true;
            }();
            modal->close();
        });
        ShowErrorText(text);
        QVERIFY(checked);
    }

    void fieldViewShowsPixelsWithoutBlending_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
    }
    void fieldViewShowsPixelsWithoutBlending()
    {
        QFETCH(qreal, ratio);
        FieldCanvas canvas;
        // A checkerboard of single black pixels over 20 x 20 pixels at (100, 100).
        canvas.SetPenColor(clBlack);
        for (int y = 100; y < 120; ++y)
            for (int x = 100 + (y & 1); x < 120; x += 2) {
                canvas.MoveTo(x, y);
                canvas.LineTo(x, y + 1);
            }
        FieldView view(canvas);
        QCOMPARE(view.geometry(), QRect(0, 0, 505, 505));

        QImage shown(QSize(505, 505) * ratio, QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::red);
        view.render(&shown);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                QVERIFY2(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255),
                         qPrintable(QString("blended pixel %1,%2: %3").arg(x).arg(y).arg(p, 0, 16)));
            }
        if (ratio == 2.0)
            for (int y = 100; y < 120; ++y)
                for (int x = 100; x < 120; ++x)
                    for (int d = 0; d < 4; ++d)
                        QCOMPARE(shown.pixel(2 * x + d % 2, 2 * y + d / 2),
                                 ((x + y) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }

    void fieldViewReportsClicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left click") << int(Qt::LeftButton) << QPoint(30, 40) << 1;
        QTest::newRow("right click") << int(Qt::RightButton) << QPoint(30, 40) << 0;
        QTest::newRow("released outside") << int(Qt::LeftButton) << QPoint(600, 40) << 0;
    }
    void fieldViewReportsClicks()
    {
        QFETCH(int, button);
        QFETCH(QPoint, releaseAt);
        QFETCH(int, clicks);
        FieldCanvas canvas;
        FieldView view(canvas);
        view.show();
        QSignalSpy spy(&view, &FieldView::clicked);
        QTest::mousePress(&view, Qt::MouseButton(button), {}, QPoint(30, 40));
        QTest::mouseRelease(&view, Qt::MouseButton(button), {}, releaseAt);
        QCOMPARE(spy.count(), clicks);
    }

    void windowWithANameShowsItsLabels()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");

        QCOMPARE(PlayerName, "Вася");
        QCOMPARE(GameState, StateStop);
        QCOMPARE(LogLines().value(0).section(": ", 0, 0), "Вася");
        QCOMPARE(form->windowTitle(), "Брамвель");
        for (QWidget *label : {static_cast<QWidget *>(form->Label1), static_cast<QWidget *>(form->Label2),
                               static_cast<QWidget *>(form->Label3), static_cast<QWidget *>(form->Label4)})
            QVERIFY(label->isVisible());
        QCOMPARE(form->Label1->geometry(), QRect(0, 0, 505, 505));
        QCOMPARE(form->Label2->pos(), QPoint(504, 0));
        QCOMPARE(form->Label3->geometry(), QRect(504, 100, 289, 72));
        QCOMPARE(form->Label4->geometry(), QRect(504, 175, 289, 72));
        QCOMPARE(form->Label2->text(), "F1 - справка\nF2 - новая игра\nF3 - пауза/возобновление игры\nF5 - параметры");
        QCOMPARE(form->Label2->font().pixelSize(), 19);
        QVERIFY(form->Label2->font().underline());
        QCOMPARE(form->Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(form->Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(form->Label4->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(form->Label3->wordWrap());
        QVERIFY(form->Label4->wordWrap());
        QCOMPARE(form->palette().color(QPalette::Window), QColor(240, 240, 240));
        QCOMPARE(form->font().pixelSize(), 11);
        // Outer 807 x 564 less a sizeable frame (8 across, 34 down) and a
        // menu bar of 20; Qt's own menu bar comes on top of that.
        QCOMPARE(form->centralWidget()->size(), QSize(799, 510));
        // Everything fits the client area, and nothing takes the keyboard focus.
        const QRect client = form->centralWidget()->rect();
        for (QWidget *child : form->centralWidget()->findChildren<QWidget *>()) {
            QVERIFY2(client.contains(child->geometry()), qPrintable(Describe(child, client)));
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(form->Timer1->isActive());
    }

    // The menu, the size and the key help's fit are made after the name
    // prompt; with a name or without, the window is whole when created.
    void theWindowIsWholeWhateverThePromptGave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a name") << "Вася";
        QTest::newRow("no name") << "";
    }
    void theWindowIsWholeWhateverThePromptGave()
    {
        QFETCH(QString, name);
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), name);
        QVERIFY(!form->windowIcon().isNull());
        QCOMPARE(form->menuBar()->actions().size(), 2);
        QVERIFY(!form->menuBar()->isNativeMenuBar());
        QCOMPARE(form->centralWidget()->size(), QSize(799, 510));
        QCOMPARE(form->Label2->size(), form->Label2->sizeHint());
        QVERIFY(form->centralWidget()->rect().contains(form->Label2->geometry()));
    }

    // The prompt comes before the main window is shown, yet it carries the
    // program's icon like every window, for the title bar and the task list.
    void theNamePromptCarriesTheProgramIcon()
    {
        GameFixture fixture;
        QTemporaryDir root;
        QGuiApplication::setWindowIcon(QIcon()); // as the program starts
        QImage promptIcon;
        OnNextModal([&promptIcon](QWidget *dialog) {
            promptIcon = dialog->windowIcon().pixmap(48, 48).toImage();
            dialog->close();
        });
        const auto form = std::make_unique<TForm1>(root.path());
        const QImage icon = ProgramIconImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(promptIcon.convertToFormat(QImage::Format_RGB32), icon);
        QCOMPARE(form->windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32), icon);
    }

    void menuItemsAndShortcuts()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        const QList<QAction *> bar = form->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0], form->N1->menuAction());
        QCOMPARE(bar[1], form->N5->menuAction());
        QCOMPARE(form->N1->title(), "Параметры");
        QCOMPARE(form->N5->title(), "Справка");
        QCOMPARE(form->N1->actions(), (QList<QAction *>{form->N2, form->N3, form->N4}));
        QCOMPARE(form->N5->actions(), (QList<QAction *>{form->N6}));
        QCOMPARE(form->N2->text(), "Вызов параметров");
        QCOMPARE(form->N2->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(form->N3->isSeparator());
        QVERIFY(!form->N3->isEnabled());
        QCOMPARE(form->N4->text(), "Выход");
        QCOMPARE(form->N4->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(form->N6->text(), "Вызов справки");
        QCOMPARE(form->N6->shortcut(), QKeySequence(Qt::Key_F1));
        // One face and size for the bar and its drop-downs.
        const QFontInfo barFont(form->menuBar()->font());
        for (QMenu *menu : {form->N1, form->N5}) {
            const QFontInfo dropDown(menu->font());
            QCOMPARE(dropDown.family(), barFont.family());
            QCOMPARE(dropDown.pixelSize(), barFont.pixelSize());
        }
    }

    void timerTicksReachTheLabels()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        form->Timer1Timer();
        QCOMPARE(Shown(form->Label3), "Счет: 0\nСкорость: 1\nТур: 1\nРазмер поля: 40*40");
        QCOMPARE(Shown(form->Label4), "Вася, нажмите клавишу \"F2\" для игры");
        // All four status lines lie within the label's 72 pixels, the last one's descenders too.
        QVERIFY(form->Label3->heightForWidth(form->Label3->width()) + QFontMetrics(form->Label3->font()).descent()
                <= 72);
        // The core's period becomes the timer's.
        Timer1Interval = 120;
        form->SyncFromCore();
        QCOMPARE(form->Timer1->interval(), 120);
        // A blocking hold shows the texts of that moment first.
        Label4Caption = "Вася, хотите еще сыграть?";
        Hold(3000);
        QCOMPARE(Shown(form->Label4), "Вася, хотите еще сыграть?");
        QCOMPARE(fixture.clock.waits, std::vector<int>{3000});
        // Texts are never read as markup, and their spaces stay.
        Label3Caption = "<b>Вася</b> &amp;  Ко\n\rсчет";
        form->SyncFromCore();
        QCOMPARE(Shown(form->Label3), "<b>Вася</b> &amp;  Ко\nсчет");
    }

    // At speed 30 a won tour whose next figure has gone shows the error box;
    // the timer stays at 10 ms through it and through the next won tour,
    // which sets up the figure after the missing one.
    void wonToursAtTheShortestPeriodKeepTheTimerAt10Ms()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        form->Timer1->stop(); // the ticks below are the test's own
        const QString missing = root.path() + "/пропала.игра";
        FigureList[1] = FigureFile = WriteFigure(root.path() + "/пустая.игра", {"0000"});
        FigureList[2] = missing;
        FigureList[3] = WriteFigure(root.path() + "/третья.игра", {"22"});
        FigureIndex = 1;
        Timer1Interval = 10;
        form->Timer1Timer();
        QTest::keyClick(form.get(), Qt::Key_F2);
        QCOMPARE(GameState, StatePlay);

        auto box = CloseNextModal();
        form->Timer1Timer();
        QVERIFY(box->shown);
        QVERIFY2(box->text.contains(missing), qPrintable(box->text));
        QCOMPARE(form->Timer1->interval(), 10);

        auto none = CloseNextModal();
        form->Timer1Timer();
        QVERIFY(!none->shown);
        QCOMPARE(form->Timer1->interval(), 10);
        QCOMPARE(Tour, 3);
        QCOMPARE(CubeCells(), (QStringList{"19,19", "20,19"}));
        QVERIFY2(Shown(form->Label3).contains("\nСкорость: 30\n"), qPrintable(Shown(form->Label3)));
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 4); // name, new game, two won tours
        for (const QString &line : lines.mid(2))
            QVERIFY2(line.startsWith("   Вы выиграли! ") && line.contains("; скорость: 30; "), qPrintable(line));

        // Whatever the core holds, the window's timer never runs faster.
        for (const std::uint32_t held : {0u, 9u}) {
            Timer1Interval = held;
            form->SyncFromCore();
            QCOMPARE(form->Timer1->interval(), 10);
        }
    }

    // The window's own timer at 10 ms drives the game below; the first figure
    // has no cube, so the first tick wins the tour and sets up `second`.
    // The third figure's one cube lies far off the ball's way.
    std::unique_ptr<TForm1> GameWinningAtTheShortestPeriod(const QString &dir, const QString &second)
    {
        auto form = OpenWindow(dir, "Вася");
        FigureList[1] = FigureFile = WriteFigure(dir + "/пустая.игра", {""});
        FigureList[2] = second;
        FigureList[3] = WriteFigure(dir + "/третья.игра", {"2" + QString(39, u'0')});
        FigureIndex = 1;
        Timer1Interval = 10;
        form->Timer1Timer(); // speed 30 from here on
        return form;
    }

    // The tick that cannot read the next figure ends with the error box; the
    // timer goes on ticking inside the box's loop, so the next tick wins again
    // with the figure after it and the ball moves while the box is open.
    void ticksGoOnUnderTheErrorBoxOfATick()
    {
        GameFixture fixture;
        QTemporaryDir root;
        const QString missing = root.path() + "/пропала.игра";
        auto form = GameWinningAtTheShortestPeriod(root.path(), missing);
        const QPoint start(20, 38);

        int boxes = 0;
        bool checked = false;
        QPoint ballAtClose;
        OnNextModal([&](QWidget *modal) {
            ++boxes;
            [&] {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                QVERIFY2(box->text().remove(BreakPoint).contains(missing), qPrintable(box->text()));
                QVERIFY(QTest::qWaitFor([] { return Tour == 3 && QPoint(BallX, BallY) != QPoint(20, 38); }, 5000));
                QVERIFY(box->isVisible());
                QCOMPARE(GameState, StatePlay);
                QCOMPARE(FigureIndex, 3);
                QCOMPARE(CubeCells(), QStringList{"0,19"});
                // The window shows what the ticks under the box did.
                QVERIFY(QTest::qWaitFor([&] { return Shown(form->Label3).contains("\nТур: 3\n"); }, 5000));
                checked = true;
            }();
            ballAtClose = QPoint(BallX, BallY);
            modal->close();
        });
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); }, 10000));
        QVERIFY(checked);
        QVERIFY(ballAtClose != start);

        // After the box the game goes on from where the ticks under it left it.
        QVERIFY(QTest::qWaitFor([&] { return QPoint(BallX, BallY) != ballAtClose; }, 5000));
        form->Timer1->stop();
        QCOMPARE(boxes, 1);
        QCOMPARE(Tour, 3);
        QCOMPARE(form->Timer1->interval(), 10);
        // Each event of the game once, in order: nothing ran twice.
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].startsWith("   Новая игра. Скорость: 30; "), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("   Вы выиграли! Счет: 32; скорость: 30; тур: 1; "), qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith("   Вы выиграли! Счет: 64; скорость: 30; тур: 2; "), qPrintable(lines[3]));
        QCOMPARE(Score, 64);
    }

    // The game's own box for a figure that does not fit, opened inside a
    // tick: the ticks under it draw the welcome texts of the stopped game.
    void ticksGoOnUnderTheGameBoxOfATick()
    {
        GameFixture fixture;
        QTemporaryDir root;
        const QString large = WriteFigure(root.path() + "/большая.игра", QStringList(40, "2"));
        auto form = GameWinningAtTheShortestPeriod(root.path(), large);
        const QString welcome = "Вася, нажмите клавишу \"F2\" для игры";

        int boxes = 0;
        bool checked = false;
        OnNextModal([&](QWidget *modal) {
            ++boxes;
            [&] {
                QCOMPARE(modal->windowTitle(), "Поле и картинка - размеры не точные!");
                QCOMPARE(GameState, StateStop);
                QVERIFY(Shown(form->Label4) != welcome); // the end texts of the lost game
                QVERIFY(QTest::qWaitFor([&] { return Shown(form->Label4) == welcome; }, 5000));
                QVERIFY(modal->isVisible());
                checked = true;
            }();
            modal->close();
        });
        QTest::keyClick(form.get(), Qt::Key_F2);
        QVERIFY(QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); }, 10000));
        QVERIFY(checked);

        // The tick that opened the box ends as the core has it, and the next
        // ones draw the welcome texts again.
        QVERIFY(QTest::qWaitFor([&] { return Shown(form->Label4) == welcome; }, 5000));
        form->Timer1->stop();
        QCOMPARE(boxes, 1);
        QCOMPARE(GameState, StateStop);
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[2].startsWith("   Вы выиграли! Счет: 32; "), qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith("   Размер фигуры большой! "), qPrintable(lines[3]));
        QCOMPARE(ArchiveNumber, 1);
        QVERIFY(QFileInfo::exists(root.path() + "/1.игра"));
        QVERIFY(!QFileInfo::exists(root.path() + "/2.игра"));
    }

    void keysReachTheGame()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        QTest::keyClick(form.get(), Qt::Key_F2);
        QCOMPARE(GameState, StatePlay);
        const int paddle = PaddleLeft;
        QTest::keyClick(form.get(), Qt::Key_Right);
        QCOMPARE(PaddleLeft, paddle + 1);
        QTest::keyClick(form.get(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(form.get(), Qt::Key_Left);
        QCOMPARE(PaddleLeft, paddle - 1);
        // Other keys do nothing in a game; 'p' is one whose X keysym is F1's code.
        for (const Qt::Key other : {Qt::Key_Up, Qt::Key_Down, Qt::Key_P, Qt::Key_Space})
            QTest::keyClick(form.get(), other);
        QCOMPARE(PaddleLeft, paddle - 1);
        QCOMPARE(GameState, StatePlay);
        QTest::keyClick(form.get(), Qt::Key_F3);
        QCOMPARE(GameState, StatePause);
        QCOMPARE(LogLines().mid(1).size(), 2); // the new-game and pause lines
    }

    void withoutANameAnyKeyCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Shift alone") << int(Qt::Key_Shift);
        QTest::newRow("Alt alone") << int(Qt::Key_Alt);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("F2") << int(Qt::Key_F2);
    }
    void withoutANameAnyKeyCloses()
    {
        QFETCH(int, key);
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "");
        QCOMPARE(GameState, StateNone);
        QVERIFY(!form->Label1->isVisible());
        QVERIFY(!form->Label3->isVisible());
        QVERIFY(LogLines().value(0).startsWith("ДАННЫЕ НЕ ВВЕДЕНЫ! - "));

        auto box = CloseNextModal();
        QTest::keyClick(form.get(), Qt::Key(key));
        QVERIFY(box->shown);
        QCOMPARE(box->caption, "Брамвель");
        QVERIFY(!form->isVisible());
        QCOMPARE(GameState, StateNone);
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(QRegularExpression("^   Закрытие окна: " + StampPattern + "$").match(lines[1]).hasMatch(),
                 qPrintable(lines[1]));
    }

    // The Alt of a player's Alt+F4 opens the box; the desktop's close request
    // of the same chord may then reach the main window behind it. The window
    // waits like its other input while the box is open: the box waits for its
    // own key, and only then does the program close.
    void withoutANameTheBoxWaitsThroughACloseRequestBehindIt()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "");
        bool waited = false;
        OnNextModal([&](QWidget *box) {
            // As the window system's close reaches the window on Wayland,
            // past the box's hold on the window's input.
            const bool refused = !form->close();
            waited = refused && box->isVisible() && form->isVisible() && LogLines().size() == 1;
            box->close();
        });
        QTest::keyClick(form.get(), Qt::Key_Alt);
        QVERIFY(waited);
        QVERIFY(!form->isVisible());
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].startsWith("   Закрытие окна: "));
    }

    void withoutANameTheOptionsCommandClosesWithoutTheDialog()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "");
        auto *options = new TForm2(form.get());
        Form2 = options;
        auto first = CloseNextModal();
        form->N2->trigger();
        Form2 = nullptr;
        QVERIFY(first->shown);
        QVERIFY(first->className != "TForm2");
        QVERIFY(!options->isVisible());
        QVERIFY(!form->isVisible());
        QCOMPARE(GameState, StateStop);
        QVERIFY(LogLines().last().startsWith("   Закрытие окна: "));
    }

    void closingDuringAGameArchivesTheBoard()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        QTest::keyClick(form.get(), Qt::Key_F2);
        QCOMPARE(GameState, StatePlay);
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(ArchiveNumber, 1);
        QVERIFY(QFileInfo::exists(root.path() + "/1.игра"));
        QVERIFY2(LogLines().last().endsWith(". Файл: 1.игра"), qPrintable(LogLines().last()));
    }

    void aFailedClosingKeepsTheWindowOpenOnce_data()
    {
        QTest::addColumn<bool>("logBack");
        QTest::newRow("log written again") << true;
        QTest::newRow("log gone for good") << false;
    }
    void aFailedClosingKeepsTheWindowOpenOnce()
    {
        QFETCH(bool, logBack);
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        QVERIFY(QFile::remove(LogFile));

        auto box = CloseNextModal();
        QVERIFY(!form->close());
        QVERIFY(box->shown);
        QCOMPARE(box->icon, QMessageBox::Critical);
        QVERIFY2(box->text.contains(LogFile), qPrintable(box->text));
        QVERIFY(form->isVisible());
        QVERIFY(form->Timer1->isActive());

        // Asked again, the window closes, with the line when it can be written.
        if (logBack)
            WriteBytes(LogFile, {});
        auto second = CloseNextModal();
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QCOMPARE(second->shown, !logBack);
        if (logBack) {
            QCOMPARE(LogLines().size(), 1);
            QVERIFY(LogLines()[0].startsWith("   Закрытие окна: "));
        } else {
            QVERIFY(!QFileInfo::exists(LogFile));
        }
    }

    void aFailingKeyHandlerIsReportedAndTheWindowGoesOn()
    {
        GameFixture fixture;
        QTemporaryDir root;
        auto form = OpenWindow(root.path(), "Вася");
        QVERIFY(QFile::remove(LogFile));
        auto box = CloseNextModal();
        QTest::keyClick(form.get(), Qt::Key_F2); // the new-game line cannot be written
        QVERIFY(box->shown);
        QVERIFY2(box->text.contains(LogFile), qPrintable(box->text));
        QCOMPARE(GameState, StatePlay); // set before the log line, as the handler runs in order
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
