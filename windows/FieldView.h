#pragma once
// The field: shows the game's canvas pixel for pixel, crisp at any device
// pixel ratio, and reports clicks.
#include <QWidget>

class FieldCanvas;

class FieldView : public QWidget {
    Q_OBJECT
public:
    explicit FieldView(const FieldCanvas &canvas, QWidget *parent = nullptr);

public Q_SLOTS:
    // Shows what the canvas changed in `area`.
    void showChanged(const QRect &area);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const FieldCanvas &canvas_;
};
