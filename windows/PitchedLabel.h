#pragma once
// A label whose lines stand a fixed number of pixels apart, whatever line
// spacing the face and the toolkit's version would give: the texts beside
// the field keep their places and fit their boxes on every system. It stays
// a plain-text QLabel for everything but the drawing, so what it says reaches
// a screen reader as from any label.
#include <QLabel>

class PitchedLabel : public QLabel {
    Q_OBJECT
public:
    explicit PitchedLabel(int pitch, QWidget *parent = nullptr);

    int pitch() const { return pitch_; }

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out `width` wide and draws it when given a painter;
    // returns the size its lines take, the last one's descenders included.
    QSize layOut(int width, QPainter *painter = nullptr) const;

    int pitch_;
};
