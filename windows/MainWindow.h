#pragma once
// The main window: the field, the key help, the score panel, the status line,
// the tick timer and the menu. It owns the game, hands it the player's events
// and shows what the game publishes; the options dialog and the help viewer
// are its own.
#include "game/Game.h"

#include <QList>
#include <QMainWindow>

#include <functional>

class FieldView;
class HelpViewer;
class OptionsDialog;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class WaitClock;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Keeps its files in the folder ChooseProgramDir picks for the executable.
    // The creation prepares the files and asks for the player's name; the
    // holds of the game wait on `clock`.
    explicit MainWindow(WaitClock &clock, QWidget *parent = nullptr);
    // Keeps its files in programDir.
    MainWindow(const QString &programDir, WaitClock &clock, QWidget *parent = nullptr);

    core::Game &game() { return game_; }

    FieldView *field() const { return field_; }
    QLabel *keyHelp() const { return keyHelp_; }
    QLabel *scorePanel() const { return scorePanel_; }
    QLabel *statusLine() const { return statusLine_; }
    QTimer *tickTimer() const { return tickTimer_; }
    QMenu *optionsMenu() const { return optionsMenu_; }
    QAction *openOptionsAction() const { return openOptionsAction_; }
    QAction *menuSeparator() const { return menuSeparator_; }
    QAction *quitAction() const { return quitAction_; }
    QMenu *helpMenu() const { return helpMenu_; }
    QAction *openHelpAction() const { return openHelpAction_; }
    OptionsDialog *optionsDialog() const { return options_; }
    HelpViewer *helpViewer() const { return help_; }

public Q_SLOTS:
    // A tick of the game, as the timer runs it.
    void tick();
    // The menu's commands: the options dialog and the help viewer drop any
    // game and open modally.
    void openOptions();
    void openHelp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void connectGame();
    void start();
    void finishWindow();
    void keepTicking();
    void clickField();
    // Runs a command of the menu now, or after the game's hold if one lasts.
    void outsideHolds(std::function<void()> command);
    void releaseHeldCommands();

    core::Game game_;
    QString programDir_;
    // Where the options' figure chooser opens: the program's folder at first,
    // the sound folder after a message box looked for its sound there, the
    // chosen file's folder after a choice.
    QString chooserFolder_;
    bool closed_ = false;                       // the closing went through; the program is ending
    bool closeRefused_ = false;                 // a closing failed and kept the window open
    bool timerTicking_ = false;                 // a tick runs inside the tick timer's event
    QList<std::function<void()>> heldCommands_; // the menu's, that came during a hold

    FieldView *field_ = nullptr;
    QLabel *keyHelp_ = nullptr;
    QLabel *scorePanel_ = nullptr;
    QLabel *statusLine_ = nullptr;
    QTimer *tickTimer_ = nullptr;
    QMenu *optionsMenu_ = nullptr;
    QAction *openOptionsAction_ = nullptr;
    QAction *menuSeparator_ = nullptr;
    QAction *quitAction_ = nullptr;
    QMenu *helpMenu_ = nullptr;
    QAction *openHelpAction_ = nullptr;
    OptionsDialog *options_ = nullptr;
    HelpViewer *help_ = nullptr;
};
