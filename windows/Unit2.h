#pragma once
// The options dialog "Параметры".
#include "platform/Color.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // Before each opening: the swatch and the three edit boxes (not Edit4).
    void Fill(TColor cubeColor, int speed, int width, int height);
    TColor SwatchColor() const { return swatch_; }

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    UpDown *UpDown1 = nullptr;
    UpDown *UpDown2 = nullptr;
    UpDown *UpDown3 = nullptr;
    UpDown *UpDown4 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *Button1 = nullptr;

    void FormCreate();
    void Label1Click();
    void Button1Click();
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetSwatch(TColor color);
    TColor swatch_ = clBlue;
    QColor lastDialogColor_ = QColor(0, 0, 255);
};
