#include "windows/MainWindow.h"

#include "dialogs/CentredDialog.h"
#include "dialogs/MessageBox.h"
#include "game/Startup.h"
#include "platform/WindowFont.h"
#include "resources/Pictures.h"
#include "utils/DialogLayout.h"
#include "windows/ErrorHandler.h"
#include "windows/FieldView.h"
#include "windows/HelpViewer.h"
#include "windows/NamePrompt.h"
#include "windows/OptionsDialog.h"
#include "windows/PitchedLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The window's face: the light grey the game was laid out on.
const QColor WindowFace(240, 240, 240);

// The client area below the menu bar: the field, and right of it the texts.
// The window's outer size also counts a menu bar of one line, 20 high; Qt's
// own menu bar is added to the client height, whatever its height.
constexpr int MenuBarHeight = 20;
constexpr QSize ClientArea = ClientSize(807, 564, WindowFrame::Sizeable) - QSize(0, MenuBarHeight);
constexpr int ClientWidth = ClientArea.width();
constexpr int ClientHeight = ClientArea.height();
// The key help's lines stand 22 pixels apart, as the window face spaced them
// where the window was laid out; the score panel and the status line hold
// four lines in 72 pixels, 17 apart.
constexpr int KeyHelpPitch = 22;
constexpr int PanelPitch = 17;

QLabel *MakeLabel(QWidget *parent, int pitch, const QColor &color, bool underline)
{
    auto *label = new PitchedLabel(pitch, parent);
    QFont font = WindowFont(19);
    font.setUnderline(underline);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->hide();
    return label;
}

// The key help, four lines.
QString KeyHelpText()
{
    return QStringLiteral("F1 - справка\nF2 - новая игра\nF3 - пауза/возобновление игры\nF5 - параметры");
}

// The game's key for a key the window received. F1 and F5 are the menu's
// shortcuts and reach the game from their commands.
core::Key GameKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return core::Key::Left;
    case Qt::Key_Right: return core::Key::Right;
    case Qt::Key_F2: return core::Key::NewGame;
    case Qt::Key_F3: return core::Key::Pause;
    default: return core::Key::Other;
    }
}

} // namespace

MainWindow::MainWindow(WaitClock &clock, QWidget *parent)
    : MainWindow(core::ChooseProgramDir(QCoreApplication::applicationFilePath()), clock, parent)
{
}

MainWindow::MainWindow(const QString &programDir, WaitClock &clock, QWidget *parent)
    : QMainWindow(parent), game_(clock), programDir_(programDir), chooserFolder_(programDir)
{
    buildWindow();
    connectGame();
    // Every window carries the program's icon, the name prompt first of all:
    // made after it, the prompt would show the desktop's generic icon.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(ProgramIconImage())));
    // The game's ticks run from here on, also inside the name prompt and every
    // other modal loop.
    tickTimer_->start();
    start();
    finishWindow();
}

void MainWindow::buildWindow()
{
    setFont(WindowFont(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowFace);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *client = new QWidget(this);
    client->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(client);

    field_ = new FieldView(game_.State().field, client);
    field_->hide();
    connect(field_, &FieldView::clicked, this, &MainWindow::clickField);

    keyHelp_ = MakeLabel(client, KeyHelpPitch, Qt::red, true);
    keyHelp_->move(504, 0);
    scorePanel_ = MakeLabel(client, PanelPitch, Qt::blue, false);
    scorePanel_->setGeometry(504, 100, 289, 72);
    scorePanel_->setWordWrap(true);
    statusLine_ = MakeLabel(client, PanelPitch, Qt::darkGreen, false);
    statusLine_->setGeometry(504, 175, 289, 72);
    statusLine_->setWordWrap(true);

    tickTimer_ = new QTimer(this);
    tickTimer_->setInterval(int(core::DefaultTickPeriod));
    connect(tickTimer_, &QTimer::timeout, this, [this] {
        const bool outer = std::exchange(timerTicking_, true);
        tick();
        timerTicking_ = outer;
    });
}

// The one place where the window learns what the game changed.
void MainWindow::connectGame()
{
    connect(&game_, &core::Game::scoreTextChanged, scorePanel_,
            [this](const QString &text) { scorePanel_->setText(text); });
    connect(&game_, &core::Game::statusTextChanged, statusLine_,
            [this](const QString &text) { statusLine_->setText(text); });
    // The field tells a screen reader what the two labels show.
    connect(&game_, &core::Game::scoreTextChanged, field_, &FieldView::setScoreText);
    connect(&game_, &core::Game::statusTextChanged, field_, &FieldView::setStatusText);
    connect(&game_, &core::Game::tickPeriodChanged, tickTimer_, qOverload<int>(&QTimer::setInterval));
    connect(&game_, &core::Game::fieldChanged, field_, &FieldView::showChanged);
    connect(&game_, &core::Game::holdFinished, this, &MainWindow::releaseHeldCommands);
    connect(&game_, &core::Game::closeRequested, this, &QWidget::close);
    connect(&game_, &core::Game::messageRequested, this,
            [this](const QString &caption, const QString &text, MessageKind kind) {
                keepTicking();
                ShowMessageBox(caption, text, kind);
                if (const QString folder = MessageSoundFolder(kind); !folder.isEmpty())
                    chooserFolder_ = folder;
            });
}

// The start as the window's creation runs it: the game prepares its files
// and first round, then the player is asked for the name.
void MainWindow::start()
{
    setWindowTitle(core::ProgramTitle);
    keyHelp_->setText(KeyHelpText()); // sized to it by finishWindow
    Guarded([this] {
        game_.Prepare(programDir_);
        if (game_.EnterPlayerName(AskPlayerName())) {
            // A label that appears paints itself in its colour: what the first
            // round drew while it was hidden is not seen.
            game_.RepaintField();
            field_->show();
            keyHelp_->show();
            scorePanel_->show();
            statusLine_->show();
        }
    });
}

// What only the shown window needs, its menu, size and the key help's fit,
// and the dialogs the menu opens, are made after the name prompt: fonts and
// images loaded here would otherwise hold the prompt back (it maps 12-14 %
// sooner). The window is still hidden then.
void MainWindow::finishWindow()
{
    // The menu stays in the window, whose size counts it; asking the desktop
    // for a global menu bar would also cost a session-bus connection at start.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    optionsMenu_ = menuBar()->addMenu(QStringLiteral("Параметры"));
    openOptionsAction_ = optionsMenu_->addAction(QStringLiteral("Вызов параметров"));
    openOptionsAction_->setShortcut(QKeySequence(Qt::Key_F5));
    menuSeparator_ = optionsMenu_->addSeparator();
    menuSeparator_->setEnabled(false);
    quitAction_ = optionsMenu_->addAction(QStringLiteral("Выход"));
    quitAction_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    helpMenu_ = menuBar()->addMenu(QStringLiteral("Справка"));
    openHelpAction_ = helpMenu_->addAction(QStringLiteral("Вызов справки"));
    openHelpAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(openOptionsAction_, &QAction::triggered, this, [this] { outsideHolds([this] { openOptions(); }); });
    connect(quitAction_, &QAction::triggered, this, [this] { outsideHolds([this] { close(); }); });
    connect(openHelpAction_, &QAction::triggered, this, [this] { outsideHolds([this] { openHelp(); }); });
    menuBar()->setFocusPolicy(Qt::NoFocus);
    // The drop-downs are windows of their own, which take no font from the
    // window: they are given the bar's, so the whole menu speaks in one face.
    for (QMenu *menu : {optionsMenu_, helpMenu_})
        menu->setFont(menuBar()->font());

    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    CentreOnScreen(this);

    keyHelp_->adjustSize();
    // A wider fallback face is narrowed until the key help fits beside the field.
    const int room = ClientWidth - keyHelp_->x();
    if (keyHelp_->width() > room) {
        QFont narrower = keyHelp_->font();
        narrower.setStretch(std::max(50, 100 * room / keyHelp_->width()));
        keyHelp_->setFont(narrower);
        keyHelp_->adjustSize();
    }

    options_ = new OptionsDialog(game_, chooserFolder_, this);
    help_ = new HelpViewer(this);
}

void MainWindow::outsideHolds(std::function<void()> command)
{
    // Keys, clicks and close requests wait in Qt's queues through a hold, the
    // menu's shortcuts with them; a screen reader's action on a menu item
    // comes over the accessibility bus, which a hold serves, and waits here.
    if (game_.Holding())
        heldCommands_.append(std::move(command));
    else
        command();
}

void MainWindow::releaseHeldCommands()
{
    // The hold's end comes inside the step that held: the commands run after
    // that step, in the order they came.
    for (std::function<void()> &command : std::exchange(heldCommands_, {}))
        QMetaObject::invokeMethod(this, std::move(command), Qt::QueuedConnection);
}

void MainWindow::keepTicking()
{
    // Qt fires no timer again while that timer's own event is being handled,
    // so a box opened inside the tick of the timer's event would stop the game
    // behind it; the timer started anew is another, which fires inside the
    // box's loop. Only the box's opening pays for it, not every tick.
    if (timerTicking_ && tickTimer_->isActive()) {
        timerTicking_ = false;
        tickTimer_->start();
    }
}

void MainWindow::tick()
{
    Guarded([this] {
        try {
            game_.Tick();
        } catch (...) {
            keepTicking(); // the error box opens next
            throw;
        }
    });
}

void MainWindow::clickField()
{
    Guarded([this] { game_.ClickField(); });
}

void MainWindow::openOptions()
{
    Guarded([this] {
        game_.PressKey(core::Key::Options);
        game_.StopForDialog();
        const core::GameState &state = game_.State();
        options_->showValues(state.cubeColor, state.speed, state.fieldWidth, state.fieldHeight);
        // Without a name the key above has closed the program already.
        if (!closed_)
            options_->exec();
        game_.RepaintField();
    });
}

void MainWindow::openHelp()
{
    Guarded([this] {
        game_.PressKey(core::Key::Help);
        game_.StopForDialog();
        if (!closed_)
            help_->exec();
        game_.RepaintField();
    });
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const core::Key key = GameKeyOf(event->key());
    Guarded([this, key] { game_.PressKey(key); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While a dialog of the program is open over the window (the no-name box,
    // the options, the help), a close request from the desktop waits like the
    // window's other input. Qt's Wayland platform passes the compositor's close
    // through where X holds it back; the program's own closings come after
    // their dialogs have closed.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this && !closed_) {
        event->ignore();
        return;
    }
    // A closing whose archive or log line fails keeps the window open once,
    // with the error shown; asked again, it closes all the same, so a log
    // that is gone for good cannot keep the program from ending.
    if (closed_ || Guarded([this] { game_.WindowClosing(); }) || closeRefused_) {
        closed_ = true;
        // Nothing may tick on a board that is already archived.
        tickTimer_->stop();
        event->accept();
    } else {
        closeRefused_ = true;
        event->ignore();
    }
}
