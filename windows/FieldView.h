#pragma once
// The field: shows the game's canvas pixel for pixel, crisp at any device
// pixel ratio, and reports clicks. A screen reader knows it as "Игровое поле",
// described by the game's status line and score panel; it holds the focus for
// a screen reader while its window is active and no control has the keyboard's
// focus, as the window takes the keys that play on it. Where Qt can (6.8 and
// later), it also announces what the two texts say anew as it happens.
#include <QString>
#include <QWidget>

class FieldCanvas;

class FieldView : public QWidget {
    Q_OBJECT
public:
    explicit FieldView(const FieldCanvas &canvas, QWidget *parent = nullptr);

    // What a screen reader hears of the field besides its name: the status
    // line, then the score panel.
    QString spokenDescription() const;
    // Whether a screen reader is told the field has the focus.
    bool spokenFocus() const;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Announces at once what the texts say anew, before the game holds still.
    void announceChanges();
#endif

public Q_SLOTS:
    // Shows what the canvas changed in `area`.
    void showChanged(const QRect &area);
    // The texts of the status line and the score panel, as the game tells them.
    void setStatusText(const QString &text);
    void setScoreText(const QString &text);

Q_SIGNALS:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void tellDescription();

    const FieldCanvas &canvas_;
    QString statusText_;
    QString scoreText_;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QString announcedStatus_;
    QString announcedScore_;
    bool announcing_ = false; // an announcement waits for the step to end
#endif
};
