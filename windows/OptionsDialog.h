#pragma once
// The options dialog "Параметры": the cube colour, the speed, the field's
// width and height, the paddle's length and a figure file of the player's own.
#include "dialogs/CentredDialog.h"

#include <QColor>
#include <functional>
#include <optional>

namespace core {
class Game;
}
class ColorSwatch;
class NumberBox;
class QLabel;
class QPushButton;
class SpinArrows;

class OptionsDialog : public CentredDialog {
    Q_OBJECT
public:
    // Applies what it takes to `game`. The figure chooser opens in
    // `chooserFolder`, and a choice moves it to the chosen file's folder.
    OptionsDialog(core::Game &game, QString &chooserFolder, QWidget *parent = nullptr);

    // Before each opening: the swatch and the speed, width and height boxes;
    // the paddle's box keeps what it held.
    void showValues(const QColor &cubeColor, int speed, int width, int height);

    ColorSwatch *colorSwatch() const { return colorSwatch_; }
    QLabel *headings() const { return headings_; }
    QLabel *paddleHeading() const { return paddleHeading_; }
    NumberBox *speedBox() const { return speedBox_; }
    NumberBox *widthBox() const { return widthBox_; }
    NumberBox *heightBox() const { return heightBox_; }
    NumberBox *paddleBox() const { return paddleBox_; }
    SpinArrows *speedArrows() const { return speedArrows_; }
    SpinArrows *widthArrows() const { return widthArrows_; }
    SpinArrows *heightArrows() const { return heightArrows_; }
    SpinArrows *paddleArrows() const { return paddleArrows_; }
    QPushButton *chooseFigureButton() const { return chooseFigureButton_; }
    QPushButton *closeButton() const { return closeButton_; }

    // The modal steps, replaceable by tests. The defaults run the real
    // colour and file dialogs and the plain system message box.
    // A confirmed colour, or nothing when cancelled.
    std::function<std::optional<QColor>(const QColor &start)> AskColor;
    // The path chosen in a chooser opened in `folder`, or an empty text when
    // cancelled.
    std::function<QString(const QString &folder)> AskFile;
    std::function<void(const QString &caption, const QString &text)> ShowRefusal;

public Q_SLOTS:
    // A click on the swatch, or Space or Enter on it.
    void chooseColor();
    // "Закрыть окно": the values checked, applied and the dialog closed, or
    // the first refusal shown and the dialog left open.
    void applyOptions();
    // "Выбрать фигуру".
    void chooseFigure();

private:
    std::optional<QColor> runColorDialog(const QColor &start);
    QString runFileDialog(const QString &folder);

    core::Game &game_;
    QString &chooserFolder_;
    QColor lastDialogColor_;

    ColorSwatch *colorSwatch_ = nullptr;
    QLabel *headings_ = nullptr;
    QLabel *paddleHeading_ = nullptr;
    NumberBox *speedBox_ = nullptr;
    NumberBox *widthBox_ = nullptr;
    NumberBox *heightBox_ = nullptr;
    NumberBox *paddleBox_ = nullptr;
    SpinArrows *speedArrows_ = nullptr;
    SpinArrows *widthArrows_ = nullptr;
    SpinArrows *heightArrows_ = nullptr;
    SpinArrows *paddleArrows_ = nullptr;
    QPushButton *chooseFigureButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};
