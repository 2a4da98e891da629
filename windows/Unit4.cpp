#include "windows/Unit4.h"

#include "game/GameVariables.h"
#include "resources/Pictures.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

TForm4::TForm4(QWidget *parent, int milliseconds) : CentredDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const QPixmap picture = QPixmap::fromImage(SplashPicture());
    Image1 = new QLabel(this);
    Image1->setPixmap(picture);
    Image1->setGeometry(0, 0, picture.width(), picture.height());
    setFixedSize(picture.size());
    // Without a frame there is no caption to read, but a window list still
    // names the window: by the game's name, not the executable's.
    setWindowTitle(core::ProgramTitle);

    // The timer counts from the window's creation, just before it is shown.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(milliseconds);
    connect(Timer1, &QTimer::timeout, this, &TForm4::Timer1Timer);
    Timer1->start();

    FormCreate();
}

void TForm4::FormCreate() { exec(); }

// A single-shot timer: it has stopped by the time it fires.
void TForm4::Timer1Timer() { close(); }
