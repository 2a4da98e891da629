#pragma once
// The pair of spin arrows beside an edit box that still takes any typed
// text: each step writes the next number into the box.
#include <QWidget>

class QLineEdit;
class QToolButton;

class SpinArrows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 21;

    SpinArrows(QLineEdit *box, int min, int max, int position, QWidget *parent = nullptr);
    int position() const { return position_; }
    void stepUp();
    void stepDown();

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

protected:
    // The Up and Down keys in the edit box step too.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int delta);
    QLineEdit *box_;
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
    int min_;
    int max_;
    int position_;
};
