// The main window, driven as the player drives it: its start with the name
// prompt, labels, menu, keys, ticks and closing, the error handler and the
// field view. What the game decides at the start and the closing is tested
// without the window (test_startup, test_gameend).
#include "dialogs/SoundPlayer.h"
#include "platform/FieldCanvas.h"
#include "platform/PlatformError.h"
#include "platform/WaitClock.h"
#include "resources/Pictures.h"
#include "testsupport/Modal.h"
#include "testsupport/TestSupport.h"
#include "testsupport/Widgets.h"
#include "windows/ErrorHandler.h"
#include "windows/FieldView.h"
#include "windows/HelpViewer.h"
#include "windows/MainWindow.h"
#include "windows/OptionsDialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using namespace core;

namespace {

// Answers the name prompt: types the name and confirms it, or closes the
// prompt for no name. Notes the moment of the answer.
void AnswerNamePrompt(const QString &name, QDateTime *answered = nullptr)
{
    OnModal<QDialog>([name, answered](QDialog *prompt) {
        Type(name);
        if (answered)
            *answered = QDateTime::currentDateTime();
        if (name.isEmpty())
            prompt->close();
        else
            ClickButton(prompt, QStringLiteral("OK"));
    });
}

// What the next modal window showed; it is closed.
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
    OnModal<QDialog>([seen](QDialog *modal) {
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

// A main window over a fresh program folder, its name prompt answered, and
// shown; its game holds on a fake clock.
struct OpenWindow {
    explicit OpenWindow(const QString &name)
    {
        AnswerNamePrompt(name, &answered);
        window = std::make_unique<MainWindow>(root.path(), clock);
        window->show();
    }
    const GameState &State() { return window->game().State(); }

    QTemporaryDir root;
    FakeClock clock;
    QDateTime answered;
    std::unique_ptr<MainWindow> window;
};

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The ball comes down beside the paddle at the next tick of a game that F2
// started: it misses.
void MissAtTheNextTick(GameState &s)
{
    s.ballY = s.fieldHeight - 2;
    s.ballX = 30;
    s.ballDX = s.ballDY = 1;
}

// A key and a click as the window system hands them over: queued, for the
// event loop to deliver.
void QueueKey(QWindow *window, Qt::Key key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key,
                                                                                             Qt::NoModifier);
}

void QueueClick(QWindow *window, const QPoint &at)
{
    const QPointF global = window->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A watch that saw no modal window must not act in the next test.
    void cleanup() { StopModalWatches(); }

    void guardedStepsShowTheirError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("platform error") << 0 << "Не удается открыть файл \"/нет/<b>файла</b>\": файл не существует";
        QTest::newRow("standard exception") << 1 << "сломалось";
        QTest::newRow("out of memory") << 3 << "Недостаточно памяти";
        QTest::newRow("anything else") << 2 << "Неизвестная ошибка";
    }
    void guardedStepsShowTheirError()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        auto seen = CloseNextModal();
        bool after = false;
        const bool ran = Guarded([&] {
            if (kind == 0)
                throw CannotOpenFile("/нет/<b>файла</b>", ENOENT);
            if (kind == 1)
                throw std::runtime_error("сломалось");
            if (kind == 3)
                throw std::bad_alloc();
            throw 42;
            after = true;
        });
        QVERIFY(!ran);
        QVERIFY(!after);
        QVERIFY(seen->shown);
        QCOMPARE(seen->caption, "Брамвель");
        QCOMPARE(seen->text, expected);
        QCOMPARE(seen->icon, QMessageBox::Critical);

        // A step that ends shows nothing and says so.
        auto none = CloseNextModal();
        QVERIFY(Guarded([] {}));
        QVERIFY(!none->shown);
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
        OnModal<QMessageBox>([&](QMessageBox *box) {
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
        canvas.SetPenColor(Qt::black);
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
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();

        QCOMPARE(open.State().playerName, "Вася");
        QCOMPARE(open.State().mode, Mode::Stopped);
        // The name's line, stamped when the prompt was answered.
        const QStringList line = LogLines(open.State()).value(0).split(": ");
        QCOMPARE(line.value(0), "Вася");
        const QDateTime stamp = QDateTime::fromString(line.value(1), "dd.MM.yyyy HH:mm:ss");
        QVERIFY2(stamp.isValid(), qPrintable(line.value(1)));
        QVERIFY(open.answered.secsTo(stamp) >= 0 && stamp <= QDateTime::currentDateTime());

        QCOMPARE(window->windowTitle(), "Брамвель");
        for (QWidget *part : std::initializer_list<QWidget *>{window->field(), window->keyHelp(), window->scorePanel(),
                                                              window->statusLine()})
            QVERIFY(part->isVisible());
        QCOMPARE(window->field()->geometry(), QRect(0, 0, 505, 505));
        QCOMPARE(window->keyHelp()->pos(), QPoint(504, 0));
        QCOMPARE(window->scorePanel()->geometry(), QRect(504, 100, 289, 72));
        QCOMPARE(window->statusLine()->geometry(), QRect(504, 175, 289, 72));
        QCOMPARE(window->keyHelp()->text(),
                 "F1 - справка\nF2 - новая игра\nF3 - пауза/возобновление игры\nF5 - параметры");
        QCOMPARE(window->keyHelp()->font().pixelSize(), 19);
        QVERIFY(window->keyHelp()->font().underline());
        QCOMPARE(window->keyHelp()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(window->scorePanel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(window->statusLine()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(window->scorePanel()->wordWrap());
        QVERIFY(window->statusLine()->wordWrap());
        QCOMPARE(window->palette().color(QPalette::Window), QColor(240, 240, 240));
        QCOMPARE(window->font().pixelSize(), 11);
        // Outer 807 x 564 less a sizeable frame (8 across, 34 down) and a
        // menu bar of 20; Qt's own menu bar comes on top of that.
        QCOMPARE(window->centralWidget()->size(), QSize(799, 510));
        // Everything fits the client area, and nothing takes the keyboard focus.
        QVERIFY2(ChildrenOutside(window->centralWidget()).isEmpty(),
                 qPrintable(ChildrenOutside(window->centralWidget()).join('\n')));
        for (QWidget *child : window->centralWidget()->findChildren<QWidget *>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        QVERIFY(window->tickTimer()->isActive());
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
        OpenWindow open(name);
        MainWindow *window = open.window.get();
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(window->menuBar()->actions().size(), 2);
        QVERIFY(!window->menuBar()->isNativeMenuBar());
        QCOMPARE(window->centralWidget()->size(), QSize(799, 510));
        QCOMPARE(window->keyHelp()->size(), window->keyHelp()->sizeHint());
        QVERIFY(window->centralWidget()->rect().contains(window->keyHelp()->geometry()));
    }

    // The prompt comes before the main window is shown, yet it carries the
    // program's icon like every window, for the title bar and the task list.
    void theNamePromptCarriesTheProgramIcon()
    {
        QTemporaryDir root;
        FakeClock clock;
        QGuiApplication::setWindowIcon(QIcon()); // as the program starts
        QImage promptIcon;
        OnModal<QDialog>([&promptIcon](QDialog *prompt) {
            promptIcon = prompt->windowIcon().pixmap(48, 48).toImage();
            prompt->close();
        });
        const MainWindow window(root.path(), clock);
        const QImage icon = ProgramIconImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(promptIcon.convertToFormat(QImage::Format_RGB32), icon);
        QCOMPARE(window.windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB32), icon);
    }

    void menuItemsAndShortcuts()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const QList<QAction *> bar = window->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0], window->optionsMenu()->menuAction());
        QCOMPARE(bar[1], window->helpMenu()->menuAction());
        QCOMPARE(window->optionsMenu()->title(), "Параметры");
        QCOMPARE(window->helpMenu()->title(), "Справка");
        QCOMPARE(window->optionsMenu()->actions(),
                 (QList<QAction *>{window->openOptionsAction(), window->menuSeparator(), window->quitAction()}));
        QCOMPARE(window->helpMenu()->actions(), (QList<QAction *>{window->openHelpAction()}));
        QCOMPARE(window->openOptionsAction()->text(), "Вызов параметров");
        QCOMPARE(window->openOptionsAction()->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(window->menuSeparator()->isSeparator());
        QVERIFY(!window->menuSeparator()->isEnabled());
        QCOMPARE(window->quitAction()->text(), "Выход");
        QCOMPARE(window->quitAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(window->openHelpAction()->text(), "Вызов справки");
        QCOMPARE(window->openHelpAction()->shortcut(), QKeySequence(Qt::Key_F1));
        // One face and size for the bar and its drop-downs.
        const QFontInfo barFont(window->menuBar()->font());
        for (QMenu *menu : {window->optionsMenu(), window->helpMenu()}) {
            const QFontInfo dropDown(menu->font());
            QCOMPARE(dropDown.family(), barFont.family());
            QCOMPARE(dropDown.pixelSize(), barFont.pixelSize());
        }
    }

    // The window learns what the game changed from its signals alone.
    void theGamesSignalsReachTheWindow()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        Game &game = window->game();
        window->tick();
        QCOMPARE(ShownText(window->scorePanel()), "Счет: 0\nСкорость: 1\nТур: 1\nРазмер поля: 40*40");
        QCOMPARE(ShownText(window->statusLine()), "Вася, нажмите клавишу \"F2\" для игры");
        // All four lines of the score panel lie within its 72 pixels, the last
        // one's descenders too (the height a label asks for counts them).
        QVERIFY(window->scorePanel()->heightForWidth(window->scorePanel()->width()) <= 72);
        // The game's period becomes the timer's.
        game.State().tickPeriod = 120;
        game.Publish();
        QCOMPARE(window->tickTimer()->interval(), 120);
        // Texts are never read as markup, and their spaces stay.
        game.State().scoreText = "<b>Вася</b> &amp;  Ко\nсчет";
        game.Publish();
        QCOMPARE(ShownText(window->scorePanel()), "<b>Вася</b> &amp;  Ко\nсчет");
        // Whatever the game holds, the timer never runs faster than its shortest period.
        for (const std::uint32_t held : {0u, 9u}) {
            game.State().tickPeriod = held;
            game.Publish();
            QCOMPARE(window->tickTimer()->interval(), 10);
        }
    }

    // The texts beside the field stand at a fixed pitch, whatever line spacing
    // the face and the toolkit would give, and the last line's descenders stay
    // inside the label's box.
    void theTextsBesideTheFieldKeepTheirPitch_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("pitch");
        QTest::newRow("key help") << 0 << 22;
        QTest::newRow("score panel") << 1 << 17;
        QTest::newRow("status line") << 2 << 17;
    }
    void theTextsBesideTheFieldKeepTheirPitch()
    {
        QFETCH(int, part);
        QFETCH(int, pitch);
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        QLabel *label = QList<QLabel *>{window->keyHelp(), window->scorePanel(), window->statusLine()}.at(part);
        const int box = label->height();
        // Three equal short lines, then one that reaches below its baseline.
        label->setText("а\nа\nа\nаруд");
        // Drawn taller than its box, so that ink below the box would show.
        label->resize(label->width(), box + 40);
        const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = window->palette().color(QPalette::Window).rgb();
        const auto rowHasInk = [&](int y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            return std::any_of(row, row + image.width(), [&](QRgb pixel) { return pixel != background; });
        };
        int top = 0;
        while (top < image.height() && !rowHasInk(top))
            ++top;
        int bottom = image.height() - 1;
        while (bottom > top && !rowHasInk(bottom))
            --bottom;
        QVERIFY2(top + 3 * pitch < image.height(), "no text drawn");
        // The three equal lines are the same rows of pixels, one pitch apart.
        for (int y = top; y < top + pitch; ++y)
            for (int line = 1; line < 3; ++line)
                QVERIFY2(image.copy(0, y, image.width(), 1) == image.copy(0, y + line * pitch, image.width(), 1),
                         qPrintable(QStringLiteral("row %1 of line %2").arg(y - top).arg(line + 1)));
        QVERIFY2(bottom < box, qPrintable(QStringLiteral("ink down to row %1 of %2").arg(bottom).arg(box)));
    }

    // A screen reader knows the field as "Игровое поле", described by the
    // status line and the score panel as the game changes them; it is told
    // as the focus while the window is active, no control taking its keys.
    void theFieldTellsAScreenReaderTheStateAndTheScore()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(window->field());
        QVERIFY(field);
        QCOMPARE(field->role(), QAccessible::Canvas);
        QCOMPARE(field->text(QAccessible::Name), "Игровое поле");
        const auto shown = [window] {
            return ShownText(window->statusLine()) + '\n' + ShownText(window->scorePanel());
        };
        window->tick();
        QCOMPARE(field->text(QAccessible::Description),
                 "Вася, нажмите клавишу \"F2\" для игры\nСчет: 0\nСкорость: 1\nТур: 1\nРазмер поля: 40*40");
        QTest::keyClick(window, Qt::Key_F2);
        window->tick();
        QVERIFY(field->text(QAccessible::Description).startsWith("Идет игра \"Брамвель\"\nСчет: "));
        QCOMPARE(field->text(QAccessible::Description), shown());
        QTest::keyClick(window, Qt::Key_F3);
        window->tick();
        QVERIFY(field->text(QAccessible::Description).startsWith("Пауза игры \"Брамвель\"\nСчет: "));
        QCOMPARE(field->text(QAccessible::Description), shown());

        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(field->state().focusable && field->state().focused);
        QCOMPARE(window->field()->focusPolicy(), Qt::NoFocus);
        // A dialog over the window has the focus; the field has it again after.
        // (The main window may still count as active for a moment after the
        // dialog does.)
        bool focusedUnderTheDialog = true;
        OnModal<HelpViewer>([&](HelpViewer *help) {
            focusedUnderTheDialog = !QTest::qWaitFor([&] { return !field->state().focused; });
            help->close();
        });
        window->openHelp();
        QVERIFY(!focusedUnderTheDialog);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(field->state().focused);
    }

    // Where Qt can, a change of the game's state is said at once, with the
    // score's lines that changed; the window says nothing behind a dialog or
    // hidden, though the field's description follows.
    void theGameIsAnnouncedAsItChanges()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        using Politeness = QAccessible::AnnouncementPoliteness;
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop(); // the ticks below are the test's own
        GameState &s = window->game().State();
        window->tick();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCoreApplication::processEvents();
        AnnouncementListener listener;
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(window->field());
        const auto step = [&] {
            window->tick();
            QCoreApplication::processEvents();
            return listener.take();
        };

        QTest::keyClick(window, Qt::Key_F2);
        QList<AnnouncementListener::Heard> heard = step();
        QCOMPARE(heard.size(), 1);
        QVERIFY2(heard[0].message.endsWith("Идет игра \"Брамвель\""), qPrintable(heard[0].message));
        QCOMPARE(heard[0].politeness, Politeness::Assertive);

        // A score alone is left to the field's description, which a screen
        // reader says as it changes.
        s.score = 7;
        QVERIFY(step().isEmpty());
        QVERIFY(field->text(QAccessible::Description).contains("Счет: 7"));

        QTest::keyClick(window, Qt::Key_F3);
        heard = step();
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard[0].message, "Пауза игры \"Брамвель\"");
        QCOMPARE(heard[0].politeness, Politeness::Assertive);

        bool heardBehindTheDialog = true;
        OnModal<HelpViewer>([&](HelpViewer *help) {
            heardBehindTheDialog = !step().isEmpty();
            help->close();
        });
        window->openHelp();
        QVERIFY(!heardBehindTheDialog);
        QVERIFY(field->text(QAccessible::Description).startsWith("Вася, нажмите клавишу \"F2\" для игры"));

        QTest::keyClick(window, Qt::Key_F2);
        window->hide();
        QVERIFY(step().isEmpty());
        QVERIFY(field->text(QAccessible::Description).startsWith("Идет игра \"Брамвель\""));
#else
        QSKIP("Qt before 6.8 has no announcement event; the field tells the texts as its description");
#endif
    }

    // A loss and a won tour are said as one message, the result and the
    // status line, at once and before the game holds still.
    void theGamesEndIsAnnouncedAsItHolds_data()
    {
        QTest::addColumn<bool>("won");
        QTest::newRow("a loss") << false;
        QTest::newRow("a won tour") << true;
    }
    void theGamesEndIsAnnouncedAsItHolds()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QFETCH(bool, won);
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop(); // the ticks below are the test's own
        GameState &s = window->game().State();
        if (won) // a figure without cubes: the first tick wins the tour
            s.figureList[0] = s.figureFile = WriteFigure(open.root.path() + "/пустая.игра", {"0000"});
        s.nextFigure = 1;
        window->tick();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F2);
        if (!won) { // the ball comes down beside the paddle at once
            s.ballY = s.fieldHeight - 2;
            s.ballX = 30;
            s.ballDX = s.ballDY = 1;
        }
        AnnouncementListener listener;
        QList<AnnouncementListener::Heard> heardAtTheHold;
        QString shownAtTheHold;
        open.clock.watch = [&](int wait) {
            if (wait != 3000)
                return;
            // What the hold's own event loop would deliver at its start.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            heardAtTheHold = listener.take();
            shownAtTheHold = ShownText(window->scorePanel()) + '\n' + ShownText(window->statusLine());
        };
        window->tick();
        QVERIFY(!heardAtTheHold.isEmpty());
        const AnnouncementListener::Heard &result = heardAtTheHold.last();
        const QString outcome = won ? QString("Вася, Вы выиграли!\n") : QString("Вася, Вы проиграли!\n");
        QVERIFY2(result.message.startsWith(outcome), qPrintable(result.message));
        QCOMPARE(result.message, shownAtTheHold);
        QCOMPARE(result.politeness, QAccessible::AnnouncementPoliteness::Assertive);
#else
        QSKIP("Qt before 6.8 has no announcement event; the field tells the texts as its description");
#endif
    }

    // The picture of the moment the game holds at is on the screen, texts and
    // field alike, and the window is painted again whenever it asks to be
    // (as when the desktop uncovers it) while the hold lasts.
    void aHoldShowsThePictureOfItsMoment()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop(); // the ticks below are the test's own
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_F2);
        GameState &s = window->game().State();
        const PaintCounter paints(window);
        QStringList statusAtHolds;
        int holds = 0;
        int paintedInHolds = 0; // holds in which the window was painted again
        open.clock.watch = [&](int) {
            ++holds;
            const int paintsBefore = paints.paints;
            window->update();
            EventLoopClock().Wait(50); // the hold's loop, for a moment
            paintedInHolds += paints.paints > paintsBefore;
            statusAtHolds << ShownText(window->statusLine());
            // What the window has put on the screen, not what it would paint
            // now; the key help covers the field's last column.
            const QRect shown(0, 0, 504, 505);
            const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
            QCOMPARE(screen.copy(shown.translated(window->field()->mapTo(window, QPoint(0, 0))))
                         .convertToFormat(QImage::Format_RGB32),
                     s.field.Pixels().copy(shown).convertToFormat(QImage::Format_RGB32));
            // The labels as they show the texts; their first column lies over
            // the field's last.
            for (QLabel *label : {window->scorePanel(), window->statusLine()}) {
                const QRect text = label->rect().adjusted(1, 0, 0, 0);
                QCOMPARE(screen.copy(text.translated(label->mapTo(window, QPoint(0, 0))))
                             .convertToFormat(QImage::Format_RGB32),
                         label->grab(text).toImage().convertToFormat(QImage::Format_RGB32));
            }
        };
        MissAtTheNextTick(s);
        window->tick();
        QCOMPARE(open.clock.waits, (std::vector<int>{1000, 3000}));
        QCOMPARE(holds, 2);
        QCOMPARE(paintedInHolds, 2);
        QCOMPARE(statusAtHolds.last(), "Вася, хотите еще сыграть? Нажмите клавишу \"F2\" для новой игры");
    }

    // Keys, clicks and close requests that come while the game holds wait in
    // the window system's queue, in order, and are handled after the hold;
    // the loop goes on meanwhile. Here: a new game, a pause, a click that
    // paints the paddle in the cubes' colour, and the closing, which archives
    // the paused game.
    void theInputOfAHoldIsHandledAfterIt()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop(); // the ticks below are the test's own
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F2);
        GameState &s = window->game().State();
        MissAtTheNextTick(s);
        QWindow *handle = window->windowHandle();
        const QPoint paddle = window->field()->mapTo(window, QPoint(10 * 18 + 5, 10 * 39 + 5));
        QStringList seenInHolds;
        open.clock.watch = [&](int ms) {
            if (ms == 3000) {
                QueueKey(handle, Qt::Key_F2);
                QueueKey(handle, Qt::Key_F3);
                QueueClick(handle, paddle);
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(handle);
            }
            EventLoopClock().Wait(30);
            seenInHolds << LogLines(s).last() + (window->isVisible() ? QString() : QStringLiteral(" (closed)"));
        };
        window->tick();
        // No tick ran before the game: speed 0.
        const QString missLine = "   Мимо ползунка! Счет: 0; скорость: 0; тур: 1; размер поля: 40*40. Файл: 1.игра";
        QCOMPARE(seenInHolds, (QStringList{LogLines(s)[1], missLine}));
        QCOMPARE(s.mode, Mode::Stopped);

        QTRY_VERIFY(!window->isVisible());
        const QStringList lines = LogLines(s);
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.mid(2, 3), (QStringList{missLine, "   Новая игра. Скорость: 0; размер поля: 40*40",
                                               "   Пауза. Счет: 0; скорость 0; тур: 1"}));
        QVERIFY2(lines[5].startsWith("   Закрытие окна: ") && lines[5].endsWith(". Файл: 2.игра"),
                 qPrintable(lines[5]));
        // The click came between the pause and the closing: the paused game's paddle in blue.
        QCOMPARE(s.field.Pixels().pixelColor(10 * 18 + 5, 10 * 39 + 5), Qt::blue);
    }

    // A menu's shortcut typed during a hold opens its dialog after the hold,
    // as the key it is.
    void aShortcutTypedDuringAHoldActsAfterIt()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F2);
        MissAtTheNextTick(window->game().State());
        bool helpInHold = false;
        open.clock.watch = [&](int ms) {
            if (ms == 1000)
                QueueKey(window->windowHandle(), Qt::Key_F1);
            EventLoopClock().Wait(30);
            helpInHold = helpInHold || window->helpViewer()->isVisible();
        };
        auto help = CloseNextModal();
        window->tick();
        QVERIFY(!helpInHold);
        QVERIFY(!help->shown);
        QTRY_VERIFY(help->shown);
        QCOMPARE(help->className, "HelpViewer");
    }

    // A tick that falls due while the game holds does nothing, whether the
    // hold came from a tick of the timer (which Qt does not fire again inside
    // its own event) or from a key, whose hold leaves the timer running: the
    // picture and texts of the hold stay while the loop runs through many
    // periods of the timer.
    void noTickRunsDuringAHold_data()
    {
        QTest::addColumn<bool>("fromKey");
        QTest::newRow("a tick's hold: the ball's miss") << false;
        QTest::newRow("a key's hold: F2 with a figure too large") << true;
    }
    void noTickRunsDuringAHold()
    {
        QFETCH(bool, fromKey);
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        GameState &s = window->game().State();
        s.tickPeriod = 10;
        window->game().Publish();
        QStringList changed;
        open.clock.watch = [&](int ms) {
            const QImage field = s.field.Pixels();
            const QStringList texts{ShownText(window->scorePanel()), ShownText(window->statusLine())};
            EventLoopClock().Wait(100);
            if (s.field.Pixels() != field)
                changed << QString::number(ms) + ": the field";
            if (QStringList{ShownText(window->scorePanel()), ShownText(window->statusLine())} != texts)
                changed << QString::number(ms) + ": the texts";
        };
        std::shared_ptr<SeenBox> box;
        if (fromKey) {
            s.figureFile = WriteFigure(open.root.path() + "/большая.игра", QStringList(40, "2"));
            box = CloseNextModal();
            QTest::keyClick(window, Qt::Key_F2);
            QTRY_VERIFY(box->shown);
        } else {
            QTest::keyClick(window, Qt::Key_F2);
            MissAtTheNextTick(s);
            QTRY_COMPARE(open.clock.waits.size(), size_t(2));
        }
        window->tickTimer()->stop();
        QCOMPARE(open.clock.waits, fromKey ? std::vector<int>{3000} : (std::vector<int>{1000, 3000}));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(", ")));
        QCOMPARE(LogLines(s).size(), 3); // the name, the new game, the end: once each
    }

    // A screen reader presses a menu item through the accessibility bus,
    // which a hold serves: the command waits for the hold's end and runs
    // after the step that held.
    void aScreenReadersMenuCommandWaitsForTheHold_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Вызов параметров") << "Вызов параметров" << "OptionsDialog";
        QTest::newRow("Вызов справки") << "Вызов справки" << "HelpViewer";
        QTest::newRow("Выход") << "Выход" << "";
    }
    void aScreenReadersMenuCommandWaitsForTheHold()
    {
        QFETCH(QString, item);
        QFETCH(QString, opens);
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop();
        QTest::keyClick(window, Qt::Key_F2);
        GameState &s = window->game().State();
        MissAtTheNextTick(s);
        QAccessibleActionInterface *press = nullptr;
        for (QMenu *menu : {window->optionsMenu(), window->helpMenu()}) {
            QAccessibleInterface *items = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; i < items->childCount(); ++i)
                if (items->child(i)->text(QAccessible::Name) == item)
                    press = items->child(i)->actionInterface();
        }
        QVERIFY(press);
        QStringList seenInHold;
        open.clock.watch = [&](int ms) {
            if (ms != 1000)
                return;
            press->doAction(QAccessibleActionInterface::pressAction());
            EventLoopClock().Wait(30);
            if (QApplication::activeModalWidget())
                seenInHold << "a dialog";
            if (!window->isVisible())
                seenInHold << "closed";
            if (s.mode != Mode::Playing)
                seenInHold << "the game stopped";
        };
        auto dialog = CloseNextModal();
        window->tick();
        QVERIFY2(seenInHold.isEmpty(), qPrintable(seenInHold.join(", ")));
        QCOMPARE(LogLines(s).size(), 3); // the game ended as it does
        if (opens.isEmpty()) {
            QTRY_VERIFY(!window->isVisible());
            QVERIFY(LogLines(s).last().startsWith("   Закрытие окна: "));
        } else {
            QTRY_VERIFY(dialog->shown);
            QCOMPARE(dialog->className, opens);
        }
    }

    // At speed 30 a won tour whose next figure has gone shows the error box;
    // the timer stays at 10 ms through it and through the next won tour,
    // which sets up the figure after the missing one.
    void wonToursAtTheShortestPeriodKeepTheTimerAt10Ms()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        GameState &s = window->game().State();
        window->tickTimer()->stop(); // the ticks below are the test's own
        const QString dir = open.root.path();
        const QString missing = dir + "/пропала.игра";
        s.figureList[0] = s.figureFile = WriteFigure(dir + "/пустая.игра", {"0000"});
        s.figureList[1] = missing;
        s.figureList[2] = WriteFigure(dir + "/третья.игра", {"22"});
        s.nextFigure = 1;
        s.tickPeriod = 10;
        window->tick();
        QTest::keyClick(window, Qt::Key_F2);
        QCOMPARE(s.mode, Mode::Playing);

        auto box = CloseNextModal();
        window->tick();
        QVERIFY(box->shown);
        QVERIFY2(box->text.contains(missing), qPrintable(box->text));
        QCOMPARE(window->tickTimer()->interval(), 10);

        auto none = CloseNextModal();
        window->tick();
        QVERIFY(!none->shown);
        QCOMPARE(window->tickTimer()->interval(), 10);
        QCOMPARE(s.tour, 3);
        QCOMPARE(CubeCells(s), (QStringList{"19,19", "20,19"}));
        QVERIFY2(ShownText(window->scorePanel()).contains("\nСкорость: 30\n"),
                 qPrintable(ShownText(window->scorePanel())));
        const QStringList lines = LogLines(s);
        QCOMPARE(lines.size(), 4); // name, new game, two won tours
        for (const QString &line : lines.mid(2))
            QVERIFY2(line.startsWith("   Вы выиграли! ") && line.contains("; скорость: 30; "), qPrintable(line));
    }

    // The window's own timer at 10 ms drives the game below; the first figure
    // has no cube, so the first tick wins the tour and sets up `second`.
    // The third figure's one cube lies far off the ball's way.
    static void WinningAtTheShortestPeriod(MainWindow *window, const QString &dir, const QString &second)
    {
        GameState &s = window->game().State();
        s.figureList[0] = s.figureFile = WriteFigure(dir + "/пустая.игра", {""});
        s.figureList[1] = second;
        s.figureList[2] = WriteFigure(dir + "/третья.игра", {"2" + QString(39, u'0')});
        s.nextFigure = 1;
        s.tickPeriod = 10;
        window->tick(); // speed 30 from here on
    }

    // The tick that cannot read the next figure ends with the error box; the
    // timer goes on ticking inside the box's loop, so the next tick wins again
    // with the figure after it and the ball moves while the box is open.
    void ticksGoOnUnderTheErrorBoxOfATick()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        const QString missing = open.root.path() + "/пропала.игра";
        WinningAtTheShortestPeriod(window, open.root.path(), missing);
        const QPoint start(20, 38);

        int boxes = 0;
        bool checked = false;
        QPoint ballAtClose;
        OnModal<QMessageBox>([&](QMessageBox *box) {
            ++boxes;
            [&] {
                QVERIFY2(box->text().remove(BreakPoint).contains(missing), qPrintable(box->text()));
                QVERIFY(QTest::qWaitFor([&] { return s.tour == 3 && QPoint(s.ballX, s.ballY) != start; }, 5000));
                QVERIFY(box->isVisible());
                QCOMPARE(s.mode, Mode::Playing);
                QCOMPARE(s.nextFigure, 3);
                QCOMPARE(CubeCells(s), QStringList{"0,19"});
                // The window shows what the ticks under the box did.
                QVERIFY(QTest::qWaitFor([&] { return ShownText(window->scorePanel()).contains("\nТур: 3\n"); }, 5000));
                checked = true;
            }();
            ballAtClose = QPoint(s.ballX, s.ballY);
            box->close();
        });
        QTest::keyClick(window, Qt::Key_F2);
        QVERIFY(QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); }, 10000));
        QVERIFY(checked);
        QVERIFY(ballAtClose != start);

        // After the box the game goes on from where the ticks under it left it.
        QVERIFY(QTest::qWaitFor([&] { return QPoint(s.ballX, s.ballY) != ballAtClose; }, 5000));
        window->tickTimer()->stop();
        QCOMPARE(boxes, 1);
        QCOMPARE(s.tour, 3);
        QCOMPARE(window->tickTimer()->interval(), 10);
        // Each event of the game once, in order: nothing ran twice.
        const QStringList lines = LogLines(s);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[1].startsWith("   Новая игра. Скорость: 30; "), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("   Вы выиграли! Счет: 32; скорость: 30; тур: 1; "), qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith("   Вы выиграли! Счет: 64; скорость: 30; тур: 2; "), qPrintable(lines[3]));
        QCOMPARE(s.score, 64);
    }

    // The game's own box for a figure that does not fit, opened inside a
    // tick: the ticks under it draw the welcome texts of the stopped game.
    void ticksGoOnUnderTheGameBoxOfATick()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        const QString large = WriteFigure(open.root.path() + "/большая.игра", QStringList(40, "2"));
        WinningAtTheShortestPeriod(window, open.root.path(), large);
        const QString welcome = "Вася, нажмите клавишу \"F2\" для игры";

        int boxes = 0;
        bool checked = false;
        OnModal<QDialog>([&](QDialog *box) {
            ++boxes;
            [&] {
                QCOMPARE(box->windowTitle(), "Поле и картинка - размеры не точные!");
                QCOMPARE(s.mode, Mode::Stopped);
                // The tick that opened the box ended the game; only a tick
                // under the box can have drawn the welcome since.
                QVERIFY(QTest::qWaitFor([&] { return ShownText(window->statusLine()) == welcome; }, 5000));
                QVERIFY(box->isVisible());
                checked = true;
            }();
            box->close();
        });
        QTest::keyClick(window, Qt::Key_F2);
        QVERIFY(QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); }, 10000));
        QVERIFY(checked);

        // The tick that opened the box ends as the game has it, and the next
        // ones draw the welcome texts again.
        QVERIFY(QTest::qWaitFor([&] { return ShownText(window->statusLine()) == welcome; }, 5000));
        window->tickTimer()->stop();
        QCOMPARE(boxes, 1);
        QCOMPARE(s.mode, Mode::Stopped);
        const QStringList lines = LogLines(s);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[2].startsWith("   Вы выиграли! Счет: 32; "), qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith("   Размер фигуры большой! "), qPrintable(lines[3]));
        QCOMPARE(s.archiveNumber, 1);
        QVERIFY(QFileInfo::exists(open.root.path() + "/1.игра"));
        QVERIFY(!QFileInfo::exists(open.root.path() + "/2.игра"));
    }

    // The options' figure chooser opens in the program's folder, in the
    // sound folder after the game's box looked for its sound there, and in
    // the folder of the last file chosen.
    void theFigureChooserOpensWhereTheGameLeftIt()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        window->tickTimer()->stop(); // no tick of the test's steps
        QStringList openedIn;
        QString answer;
        window->optionsDialog()->AskFile = [&](const QString &folder) {
            openedIn << folder;
            return answer;
        };
        const auto chooseInTheOptions = [&] {
            OnModal<OptionsDialog>([](OptionsDialog *options) { options->chooseFigureButton()->click(); });
            window->openOptionsAction()->trigger();
        };
        chooseInTheOptions();

        // The game's box for a figure that does not fit.
        window->game().State().figureFile = WriteFigure(open.root.path() + "/большая.игра", QStringList(40, "2"));
        auto box = CloseNextModal();
        QTest::keyClick(window, Qt::Key_F2);
        QVERIFY(box->shown);
        QCOMPARE(box->className, "MessageBoxDialog");
        chooseInTheOptions();

        answer = open.root.path() + "/Мои/Кубик.игра";
        chooseInTheOptions();
        chooseInTheOptions();
        const QString soundFolder = QFileInfo(SystemSoundFolder).isDir() ? SystemSoundFolder : open.root.path();
        QCOMPARE(openedIn, (QStringList{open.root.path(), soundFolder, soundFolder, open.root.path() + "/Мои"}));
    }

    void keysReachTheGame()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        QTest::keyClick(window, Qt::Key_F2);
        QCOMPARE(s.mode, Mode::Playing);
        const int paddle = s.paddleLeft;
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(s.paddleLeft, paddle + 1);
        QTest::keyClick(window, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(s.paddleLeft, paddle - 1);
        // Other keys do nothing in a game; 'p' is one whose X keysym is F1's code.
        for (const Qt::Key other : {Qt::Key_Up, Qt::Key_Down, Qt::Key_P, Qt::Key_Space})
            QTest::keyClick(window, other);
        QCOMPARE(s.paddleLeft, paddle - 1);
        QCOMPARE(s.mode, Mode::Playing);
        QTest::keyClick(window, Qt::Key_F3);
        QCOMPARE(s.mode, Mode::Paused);
        QCOMPARE(LogLines(s).mid(1).size(), 2); // the new-game and pause lines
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
        OpenWindow open("");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        QCOMPARE(s.mode, Mode::NoName);
        QVERIFY(!window->field()->isVisible());
        QVERIFY(!window->scorePanel()->isVisible());
        QVERIFY(LogLines(s).value(0).startsWith("ДАННЫЕ НЕ ВВЕДЕНЫ! - "));

        auto box = CloseNextModal();
        QTest::keyClick(window, Qt::Key(key));
        QVERIFY(box->shown);
        QCOMPARE(box->caption, "Брамвель");
        QVERIFY(!window->isVisible());
        QCOMPARE(s.mode, Mode::NoName);
        const QStringList lines = LogLines(s);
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
        OpenWindow open("");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        bool waited = false;
        OnModal<QDialog>([&](QDialog *box) {
            // As the window system's close reaches the window on Wayland,
            // past the box's hold on the window's input.
            const bool refused = !window->close();
            waited = refused && box->isVisible() && window->isVisible() && LogLines(s).size() == 1;
            box->close();
        });
        QTest::keyClick(window, Qt::Key_Alt);
        QVERIFY(waited);
        QVERIFY(!window->isVisible());
        const QStringList lines = LogLines(s);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].startsWith("   Закрытие окна: "));
    }

    void withoutANameTheOptionsCommandClosesWithoutTheDialog()
    {
        OpenWindow open("");
        MainWindow *window = open.window.get();
        auto first = CloseNextModal();
        window->openOptionsAction()->trigger();
        QVERIFY(first->shown);
        QVERIFY(first->className != "OptionsDialog");
        QVERIFY(!window->optionsDialog()->isVisible());
        QVERIFY(!window->isVisible());
        QCOMPARE(open.State().mode, Mode::Stopped);
        QVERIFY(LogLines(open.State()).last().startsWith("   Закрытие окна: "));
    }

    // The menu's commands drop a running game, without archive or log line,
    // and open their window over a blank field.
    void theMenuDropsTheGameAndOpensItsWindow_data()
    {
        QTest::addColumn<bool>("options");
        QTest::newRow("options") << true;
        QTest::newRow("help") << false;
    }
    void theMenuDropsTheGameAndOpensItsWindow()
    {
        QFETCH(bool, options);
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        window->tickTimer()->stop(); // the ticks below are the test's own
        QTest::keyClick(window, Qt::Key_F2);
        window->tick();
        QString opened;
        Mode modeWhileOpen = Mode::Playing;
        OnModal<QDialog>([&](QDialog *dialog) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            modeWhileOpen = s.mode;
            dialog->close();
        });
        (options ? window->openOptionsAction() : window->openHelpAction())->trigger();
        QCOMPARE(opened, QLatin1String(options ? "OptionsDialog" : "HelpViewer"));
        QCOMPARE(modeWhileOpen, Mode::Stopped);
        QCOMPARE(s.mode, Mode::Stopped);
        QCOMPARE(LogLines(s).size(), 2); // the name and the new game
        QCOMPARE(s.archiveNumber, 0);
        QCOMPARE(s.field.Pixels(), [] {
            FieldCanvas blank;
            blank.Clear(FieldColor);
            return blank.Pixels();
        }());
    }

    void closingDuringAGameArchivesTheBoard()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        QTest::keyClick(window, Qt::Key_F2);
        QCOMPARE(s.mode, Mode::Playing);
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(!window->tickTimer()->isActive());
        QCOMPARE(s.archiveNumber, 1);
        QVERIFY(QFileInfo::exists(open.root.path() + "/1.игра"));
        QVERIFY2(LogLines(s).last().endsWith(". Файл: 1.игра"), qPrintable(LogLines(s).last()));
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
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        QVERIFY(QFile::remove(s.logFile));

        auto box = CloseNextModal();
        QVERIFY(!window->close());
        QVERIFY(box->shown);
        QCOMPARE(box->icon, QMessageBox::Critical);
        QVERIFY2(box->text.contains(s.logFile), qPrintable(box->text));
        QVERIFY(window->isVisible());
        QVERIFY(window->tickTimer()->isActive());

        // Asked again, the window closes, with the line when it can be written.
        if (logBack)
            WriteBytes(s.logFile, {});
        auto second = CloseNextModal();
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QCOMPARE(second->shown, !logBack);
        if (logBack) {
            QCOMPARE(LogLines(s).size(), 1);
            QVERIFY(LogLines(s)[0].startsWith("   Закрытие окна: "));
        } else {
            QVERIFY(!QFileInfo::exists(s.logFile));
        }
    }

    void aFailingKeyHandlerIsReportedAndTheWindowGoesOn()
    {
        OpenWindow open("Вася");
        MainWindow *window = open.window.get();
        const GameState &s = open.State();
        QVERIFY(QFile::remove(s.logFile));
        auto box = CloseNextModal();
        QTest::keyClick(window, Qt::Key_F2); // the new-game line cannot be written
        QVERIFY(box->shown);
        QVERIFY2(box->text.contains(s.logFile), qPrintable(box->text));
        QCOMPARE(s.mode, Mode::Playing); // set before the log line, as the step runs in order
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
