#pragma once
// The options dialog "Параметры".
#include "platform/Color.h"
#include "utils/dialogs/CentredDialog.h"

#include <QColor>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class UpDown;

class TForm2 : public CentredDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // Before each opening: the swatch and the three edit boxes (not Edit4).
    void Fill(BgrColor cubeColor, int speed, int width, int height);
    BgrColor SwatchColor() const { return swatch_; }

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

    // The modal steps, replaceable by tests. The defaults run the real
    // colour and file dialogs and the real message boxes.
    // A confirmed colour, or nothing when cancelled.
    std::function<std::optional<QColor>(const QColor &start)> AskColor;
    // The chosen path, or an empty text when cancelled.
    std::function<QString()> AskFile;
    std::function<void(const QString &caption, const QString &text)> ShowRefusal;
    std::function<void(const QString &text)> ShowError;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetSwatch(BgrColor color);
    template <typename Step>
    bool Reporting(Step &&step);
    std::optional<QColor> RunColorDialog(const QColor &start);
    QString RunFileDialog();

    BgrColor swatch_ = 0;
    QColor lastDialogColor_;
};
