#pragma once
// Up-down arrows attached to an edit box that still takes any typed text.
#include <QWidget>

class QLineEdit;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int min, int max, int position, QWidget *parent = nullptr);
    void SetMax(int max);
    int Position() const { return position_; }
    void StepUp();
    void StepDown();

private:
    void Step(int delta);
    QLineEdit *buddy_;
    int min_;
    int max_;
    int position_;
};
