#include "windows/SplashScreen.h"

#include "game/GameState.h"
#include "resources/Pictures.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

SplashScreen::SplashScreen(int milliseconds, QWidget *parent)
    : CentredDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const QPixmap picture = QPixmap::fromImage(SplashPicture());
    picture_ = new QLabel(this);
    picture_->setPixmap(picture);
    picture_->setGeometry(0, 0, picture.width(), picture.height());
    setFixedSize(picture.size());
    // Without a frame there is no caption to read, but a window list still
    // names the window: by the game's name, not the executable's.
    setWindowTitle(core::ProgramTitle);
    // A screen reader reads the picture's words: the word over the title, the
    // title, and the author line. The window holds nothing else to read, so
    // its description says them too, as the window is announced.
    picture_->setAccessibleName(QStringLiteral("Игра ") + core::ProgramTitle);
    picture_->setAccessibleDescription(SplashAuthorLine());
    setAccessibleDescription(picture_->accessibleName() + QStringLiteral(". ") + SplashAuthorLine());

    // The time counts from the window's creation, just before it is shown.
    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(milliseconds);
    connect(closeTimer_, &QTimer::timeout, this, &QWidget::close);
    closeTimer_->start();
}
