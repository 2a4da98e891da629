#pragma once
// Up-down arrows attached to an edit box that still takes any typed text.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 21;

    UpDown(QLineEdit *buddy, int min, int max, int position, QWidget *parent = nullptr);
    int Position() const { return position_; }
    void StepUp();
    void StepDown();

    QToolButton *UpButton() const { return up_; }
    QToolButton *DownButton() const { return down_; }

protected:
    // The Up and Down keys in the edit box step too.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Step(int delta);
    QLineEdit *buddy_;
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
    int min_;
    int max_;
    int position_;
};
