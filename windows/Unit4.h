#pragma once
// The splash screen: a borderless picture shown once for three seconds.
#include "utils/dialogs/CentredDialog.h"

class QLabel;
class QTimer;

class TForm4 : public CentredDialog {
    Q_OBJECT
public:
    // Shows itself modally from its creation and returns when it has closed.
    explicit TForm4(QWidget *parent = nullptr, int milliseconds = 3000);

    QLabel *Image1 = nullptr;
    QTimer *Timer1 = nullptr;

    void FormCreate();
    void Timer1Timer();
};
