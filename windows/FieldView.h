#pragma once
// Label1: shows the field canvas pixel for pixel, crisp at any device pixel
// ratio, and reports clicks.
#include <QWidget>

class FieldCanvas;

class FieldView : public QWidget {
    Q_OBJECT
public:
    explicit FieldView(FieldCanvas &canvas, QWidget *parent = nullptr);
    // Shows what the canvas changed since the last call.
    void ShowChanges();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    FieldCanvas &canvas_;
};
