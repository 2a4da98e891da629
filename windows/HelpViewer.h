#pragma once
// The help viewer: five fixed pages, paged with wrap-around.
#include "dialogs/CentredDialog.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The five page texts; lines separated by a single CR.
const QStringList &HelpPages();

class HelpViewer : public CentredDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // The page shown, 0 to 4; it stays when the viewer is closed.
    int page() const { return page_; }
    QPlainTextEdit *pageText() const { return pageText_; }
    QPushButton *closeButton() const { return closeButton_; }
    QPushButton *backButton() const { return backButton_; }
    QPushButton *nextButton() const { return nextButton_; }
    QLabel *picture() const { return picture_; }

public Q_SLOTS:
    void showPreviousPage();
    void showNextPage();

private:
    void showPage();

    int page_ = 0;
    QPlainTextEdit *pageText_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QPushButton *backButton_ = nullptr;
    QPushButton *nextButton_ = nullptr;
    QLabel *picture_ = nullptr;
};
