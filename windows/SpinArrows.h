#pragma once
// The pair of spin arrows beside an edit box that still takes any typed
// text: each step writes the next number into the box. Up and Down in the box
// step it as the arrows do. A screen reader knows the box as a spin box with
// the arrows' bounds, and the arrows as the buttons "Больше" and "Меньше" of
// the box they step.
#include <QLineEdit>
#include <QWidget>

class QToolButton;
class SpinArrows;

// The edit box that a pair of spin arrows steps.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(const QString &text, QWidget *parent = nullptr);
    SpinArrows *arrows() const { return arrows_; }

private:
    friend class SpinArrows;
    SpinArrows *arrows_ = nullptr;
};

class SpinArrows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 21;

    // The arrows' descriptions name the box by its accessible name, which is
    // given before.
    SpinArrows(NumberBox *box, int min, int max, int position, QWidget *parent = nullptr);
    int position() const { return position_; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Where the next step starts: the number typed in range, otherwise the
    // last position the arrows reached.
    int value() const;
    // Puts the arrows at `value` (within the bounds) and writes it into the box.
    void setValue(int value);
    void stepUp();
    void stepDown();

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int delta);
    NumberBox *box_;
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
    int min_;
    int max_;
    int position_;
};
