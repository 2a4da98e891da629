#pragma once
// The main window: the field, the key help, the status and state texts, the
// game timer and the menu.
#include "game/GameHost.h"

#include <QMainWindow>

class FieldView;
class QAction;
class QLabel;
class QMenu;
class QTimer;

class TForm1 : public QMainWindow, public core::GameHost {
    Q_OBJECT
public:
    // Keeps its files in the folder ChooseProgramDir picks for the executable.
    explicit TForm1(QWidget *parent = nullptr);
    // Keeps its files in programDir.
    explicit TForm1(const QString &programDir, QWidget *parent = nullptr);
    ~TForm1() override;

    // The core's channel to the window.
    void RepaintWindow() override;
    void PresentBeforeHold() override;
    void CloseWindow() override;
    MessageResult ShowGameMessage(const QString &caption, const QString &text, MessageKind kind) override;

    // Copies the core's captions and timer period onto the window and shows
    // what the field canvas changed.
    void SyncFromCore();

    FieldView *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QMenu *N5 = nullptr;
    QAction *N6 = nullptr;

    void FormCreate();
    void N2Click();
    void N4Click();
    void N6Click();
    void Timer1Timer();
    void Label1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWindow();
    // Every handler's call into the core: a failure is shown and ends the
    // step (Guarded), then the window shows what the core changed. Returns
    // whether the step ran to its end.
    template <typename Step>
    bool CallCore(Step &&step);
    void QueueTick();
    void FinishWindow();
    bool FormClose();

    QString programDir_;
    bool closed_ = false;       // the closing went through; the program is ending
    bool closeRefused_ = false; // a closing failed and kept the window open
    bool tickQueued_ = false;
    QString shownLabel3_;
    QString shownLabel4_;
};

class TForm2;
class TForm3;
class TForm4;

extern TForm1 *Form1;
extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;
