#pragma once
// The help viewer: five fixed pages, paged with wrap-around.
#include "utils/dialogs/CentredDialog.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The five page texts; lines separated by a single CR.
const QStringList &HelpPages();

class TForm3 : public CentredDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    QPushButton *BitBtn1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QLabel *Image1 = nullptr;
    int HelpPage = 0;

    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    void ShowPage();
};
