#pragma once
// The splash screen: a borderless picture that closes itself.
#include "dialogs/CentredDialog.h"

class QLabel;
class QTimer;

class SplashScreen : public CentredDialog {
    Q_OBJECT
public:
    // Closes itself `milliseconds` after its creation; exec() shows it until then.
    explicit SplashScreen(int milliseconds, QWidget *parent = nullptr);

    QLabel *picture() const { return picture_; }
    QTimer *closeTimer() const { return closeTimer_; }

private:
    QLabel *picture_ = nullptr;
    QTimer *closeTimer_ = nullptr;
};
