#include "windows/Unit1.h"

#include "platform/FormFont.h"

#include "game/BallStep.h"
#include "game/GameEnd.h"
#include "game/GameVariables.h"
#include "game/Keyboard.h"
#include "game/Startup.h"
#include "platform/Format.h"
#include "platform/WaitClock.h"
#include "resources/Pictures.h"
#include "utils/DialogLayout.h"
#include "utils/dialogs/CentredDialog.h"
#include "utils/dialogs/InputDialog.h"
#include "utils/dialogs/MessageBox.h"
#include "windows/ErrorHandler.h"
#include "windows/FieldView.h"
#include "windows/NamePrompt.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <climits>

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;

namespace {

const QColor BtnFace(240, 240, 240);

// The client area below the menu bar: the field, and right of it the texts.
// The window's outer size also counts a menu bar of one line, 20 high; Qt's
// own menu bar is added to the client height, whatever its height.
constexpr int MenuBarHeight = 20;
constexpr QSize ClientArea = ClientSize(807, 564, WindowFrame::Sizeable) - QSize(0, MenuBarHeight);
constexpr int ClientWidth = ClientArea.width();
constexpr int ClientHeight = ClientArea.height();
constexpr int StatusLinePitch = 17;

QLabel *MakeLabel(QWidget *parent, const QColor &color, bool underline)
{
    auto *label = new QLabel(parent);
    QFont font = FormFont(19);
    font.setUnderline(underline);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->hide();
    return label;
}

// The status and state labels are four lines of 19-pixel text high: their
// lines are set 17 pixels apart, so four of them fit whatever face was found.
void SetPitchedText(QLabel *label, const QString &text)
{
    const int spacing = QFontMetrics(label->font()).lineSpacing();
    const int percent = spacing > StatusLinePitch ? 100 * StatusLinePitch / spacing : 100;
    QString html = DisplayText(text).toHtmlEscaped(); // the player's name is never markup
    html.replace(u'\n', QStringLiteral("<br>"));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<p style=\"line-height:%1%; white-space:pre-wrap\">").arg(percent) + html
                   + QStringLiteral("</p>"));
}

// The key help of Label2: four lines joined by LF CR.
QString KeyHelpText()
{
    return QStringLiteral("F1 - справка") + LineBreak + QStringLiteral("F2 - новая игра") + LineBreak
           + QStringLiteral("F3 - пауза/возобновление игры") + LineBreak + QStringLiteral("F5 - параметры");
}

// The game's code of a key that it tells apart; any other key is 0, which the
// game reads as "any key". F1 and F5 reach it from their menu items.
int VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return core::VK_LEFT;
    case Qt::Key_Right: return core::VK_RIGHT;
    case Qt::Key_F2: return core::VK_F2;
    case Qt::Key_F3: return core::VK_F3;
    default: return 0;
    }
}

} // namespace

TForm1::TForm1(QWidget *parent) : TForm1(core::ChooseProgramDir(QCoreApplication::applicationFilePath()), parent) {}

TForm1::TForm1(const QString &programDir, QWidget *parent) : QMainWindow(parent), programDir_(programDir)
{
    BuildWindow();
    // Every window carries the program's icon, the name prompt first of all:
    // made after it, the prompt would show the desktop's generic icon.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(ProgramIconImage())));
    core::SetGameHost(this);
    // The game timer runs from here on, also inside the name prompt and every
    // other modal loop.
    Timer1->start();
    FormCreate();
    FinishWindow();
}

TForm1::~TForm1()
{
    if (&core::Host() == this)
        core::SetGameHost(nullptr);
}

void TForm1::BuildWindow()
{
    setFont(FormFont(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, BtnFace);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *client = new QWidget(this);
    client->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(client);

    Label1 = new FieldView(core::Label1Canvas, client);
    Label1->hide();
    connect(Label1, &FieldView::clicked, this, &TForm1::Label1Click);

    Label2 = MakeLabel(client, ToQColor(clRed), true);
    Label2->move(504, 0);
    Label3 = MakeLabel(client, ToQColor(clBlue), false);
    Label3->setGeometry(504, 100, 289, 72);
    Label3->setWordWrap(true);
    Label4 = MakeLabel(client, ToQColor(clGreen), false);
    Label4->setGeometry(504, 175, 289, 72);
    Label4->setWordWrap(true);

    Timer1 = new QTimer(this);
    Timer1->setInterval(int(core::DefaultTimer1Interval));
    // The tick runs as a call of its own once the timer's event is over: Qt
    // fires no timer again while that timer's event is still being handled,
    // so a message box opened by a tick would otherwise stop the game behind
    // it. This way every modal loop a tick opens keeps the ticks coming.
    connect(Timer1, &QTimer::timeout, this, &TForm1::QueueTick);
}

// What only the shown window needs, its menu, size and the key help's fit,
// is done after the name prompt: fonts and images loaded here would otherwise
// hold the prompt back. The window is still hidden then.
void TForm1::FinishWindow()
{
    // The menu stays in the window, whose size counts it; asking the desktop
    // for a global menu bar would also cost a session-bus connection at start.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    N1 = menuBar()->addMenu(QStringLiteral("Параметры"));
    N2 = N1->addAction(QStringLiteral("Вызов параметров"));
    N2->setShortcut(QKeySequence(Qt::Key_F5));
    N3 = N1->addSeparator();
    N3->setEnabled(false);
    N4 = N1->addAction(QStringLiteral("Выход"));
    N4->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    N5 = menuBar()->addMenu(QStringLiteral("Справка"));
    N6 = N5->addAction(QStringLiteral("Вызов справки"));
    N6->setShortcut(QKeySequence(Qt::Key_F1));
    connect(N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    menuBar()->setFocusPolicy(Qt::NoFocus);
    // The drop-downs are windows of their own, which take no font from the
    // window: they are given the bar's, so the whole menu speaks in one face.
    for (QMenu *menu : {N1, N5})
        menu->setFont(menuBar()->font());

    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    CentreOnScreen(this);

    Label2->adjustSize();
    // A wider fallback face is narrowed until the key help fits beside the field.
    const int room = ClientWidth - Label2->x();
    if (Label2->width() > room) {
        QFont narrower = Label2->font();
        narrower.setStretch(std::max(50, 100 * room / Label2->width()));
        Label2->setFont(narrower);
        Label2->adjustSize();
    }
}

template <typename Step>
bool TForm1::CallCore(Step &&step)
{
    bool done = false;
    Guarded([&] {
        step();
        done = true;
    });
    SyncFromCore();
    return done;
}

void TForm1::FormCreate()
{
    setWindowTitle(core::ProgramTitle);
    Label2->setText(DisplayText(KeyHelpText())); // sized to it by FinishWindow
    CallCore([this] {
        core::PrepareProgram(programDir_);
        SyncFromCore();
        if (core::AcceptPlayerName(AskPlayerName(core::LogFile))) {
            // A label that appears paints itself in its colour: what the first
            // round drew while it was hidden is not seen.
            core::Label1Canvas.Clear(core::Label1Color);
            Label1->show();
            Label2->show();
            Label3->show();
            Label4->show();
        }
    });
}

void TForm1::SyncFromCore()
{
    if (core::Label3Caption != shownLabel3_) {
        shownLabel3_ = core::Label3Caption;
        SetPitchedText(Label3, shownLabel3_);
    }
    if (core::Label4Caption != shownLabel4_) {
        shownLabel4_ = core::Label4Caption;
        SetPitchedText(Label4, shownLabel4_);
    }
    // Whatever the core holds, the timer never runs faster than its shortest period.
    const int interval = int(std::clamp<std::uint32_t>(core::Timer1Interval, core::MinTimer1Interval, INT_MAX));
    if (Timer1->interval() != interval)
        Timer1->setInterval(interval);
    Label1->ShowChanges();
}

void TForm1::PresentBeforeHold()
{
    // The player is to see the picture of this moment through the hold.
    SyncFromCore();
    repaint();
    // A Wayland compositor gets what the toolkit queued for it only when the
    // event loop is about to wait; the hold waits outside the loop, so the
    // loop's cue is given here.
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        Q_EMIT dispatcher->aboutToBlock();
}

void TForm1::RepaintWindow()
{
    SyncFromCore();
    update();
}

void TForm1::CloseWindow() { close(); }

MessageResult TForm1::ShowGameMessage(const QString &caption, const QString &text, MessageKind kind)
{
    return ShowMessageBox(caption, text, kind);
}

void TForm1::QueueTick()
{
    // One tick waits at a time: a period that passes before it ran is not made up.
    if (tickQueued_)
        return;
    tickQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            tickQueued_ = false;
            // A tick that was due when the window closed finds the board archived.
            if (Timer1->isActive())
                Timer1Timer();
        },
        Qt::QueuedConnection);
}

void TForm1::Timer1Timer()
{
    CallCore([] { core::Timer1Timer(); });
}

void TForm1::Label1Click()
{
    CallCore([] { core::Label1Click(); });
}

void TForm1::N2Click()
{
    CallCore([this] {
        core::FormKeyDown(core::VK_F5);
        core::StopForDialog();
        if (Form2) {
            Form2->Fill(core::CubeColor, core::Speed, core::FieldWidth, core::FieldHeight);
            // Without a name the key above has closed the program already.
            if (!closed_)
                Form2->exec();
        }
        core::RepaintMainWindow();
    });
}

void TForm1::N6Click()
{
    CallCore([this] {
        core::FormKeyDown(core::VK_F1);
        core::StopForDialog();
        if (Form3 && !closed_)
            Form3->exec();
        core::RepaintMainWindow();
    });
}

void TForm1::N4Click() { close(); }

void TForm1::keyPressEvent(QKeyEvent *event)
{
    const int key = VirtualKeyOf(event->key());
    CallCore([key] { core::FormKeyDown(key); });
}

void TForm1::closeEvent(QCloseEvent *event)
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
    if (closed_ || FormClose() || closeRefused_) {
        closed_ = true;
        // Nothing may tick on a board that is already archived.
        Timer1->stop();
        event->accept();
    } else {
        closeRefused_ = true;
        event->ignore();
    }
}

bool TForm1::FormClose()
{
    return CallCore([] { core::LogWindowClosing(); });
}
