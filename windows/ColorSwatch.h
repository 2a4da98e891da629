#pragma once
// The options dialog's colour swatch: a caption on the cube colour that opens
// the colour chooser when clicked, or from the keyboard with Space or Enter
// (it is a tab stop, with a dotted mark while it has the focus). A screen
// reader knows it as a button named by its caption, described by its colour.
#include <QColor>
#include <QLabel>

class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit ColorSwatch(const QString &caption, QWidget *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    // The colour in words, as the chooser names its parts.
    QString colorText() const;

Q_SIGNALS:
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor color_;
};
