// The options dialog, the help viewer, the splash screen and the up-down
// arrows, driven as the player would drive them.
#include "game/GameVariables.h"
#include "platform/FileSystem.h"
#include "platform/QtTexts.h"
#include "resources/Pictures.h"
#include "testsupport/Modal.h"
#include "testsupport/TestSupport.h"
#include "utils/DialogLayout.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/UntitledWindows.h"
#include "windows/UpDown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace core;

namespace {

// One call of the dialog's ShowRefusal hook. The caption is kept apart from the text because the
// tests tell by it which check failed.
struct Refusal {
    QString caption;
    QString text;
};

// The options dialog with its modal steps recorded instead of shown.
struct OptionsDialog {
    // The real dialog, not a double: the hooks set in the constructor replace just its modal
    // steps, so the checks and the writing to the game's variables are the program's own.
    TForm2 form;
    std::vector<Refusal> refusals;
    // Messages that came through ShowError, such as a number too large to convert or a log that
    // cannot be written. They are kept apart from refusals, so a test can prove which of the two
    // channels was used.
    QStringList errors;
    // The colour the chooser was asked to start on, one entry per click on the swatch.
    QList<QColor> colourStarts;
    // What the colour chooser answers. Empty stands for a cancelled choice, and that is also its
    // state until a test sets it.
    std::optional<QColor> colourAnswer;
    // What the file chooser answers. An empty string stands for a cancelled choice.
    QString fileAnswer;
    int fileAsks = 0;

    // The hooks capture `this` and write into the members, so the object has to stay where it was
    // built. Without the hooks a refusal or a chooser would open a modal window and hold the test
    // until somebody closed it.
    OptionsDialog()
    {
        form.ShowRefusal = [this](const QString &caption, const QString &text) { refusals.push_back({caption, text}); };
        form.ShowError = [this](const QString &text) { errors << text; };
        form.AskColor = [this](const QColor &start) {
            colourStarts << start;
            return colourAnswer;
        };
        form.AskFile = [this] {
            ++fileAsks;
            return fileAnswer;
        };
    }

    // Opens it the way the main window does: filled, shown, not waited for.
    void Open(BgrColor colour = colors::Blue, int speed = 5, int width = 40, int height = 40)
    {
        form.Fill(colour, speed, width, height);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    // Replaces the whole text by real key events, so whatever the box does on typing takes part.
    // The Backspace is needed for an empty `text`: keyClicks would then send nothing and the old
    // text would stay.
    void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    void ClickSwatch() { QTest::mouseClick(form.Label1, Qt::LeftButton); }
};

const QColor kWhite(255, 255, 255);

// The file dialog's view that is shown (the list or the detail view).
QAbstractItemView *ShownView(QFileDialog *dialog)
{
    for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
        if (view->isVisible() && (view->objectName() == "listView" || view->objectName() == "treeView"))
            return view;
    return nullptr;
}

// The names a view lists in the folder it shows, sorted.
QStringList Listed(QAbstractItemView *view)
{
    QStringList names;
    if (!view)
        return names;
    // The view shows the rows under its root index, not the top of the model, so both the row
    // count and the indexes have to be asked for under that folder.
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(folder); ++row)
        names << view->model()->index(row, 0, folder).data().toString();
    names.sort();
    return names;
}

// The texts of a window's buttons and labels, as they are shown.
QStringList ShownTexts(QWidget *window)
{
    QStringList texts;
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible())
            texts << button->text();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

// Clicks the first visible button whose text equals `caption` exactly, mnemonic mark included, and
// fails the test when there is none. It returns void because QFAIL leaves the function by a plain
// return.
void ClickButton(QWidget *window, const QString &caption)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text() == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable("no button " + caption));
}

// The options dialog or the help viewer, owned by `owner` as the main window owns them.
std::unique_ptr<QDialog> MakeForm(const QString &which, QWidget *owner)
{
    if (which == "options")
        return std::make_unique<TForm2>(owner);
    return std::make_unique<TForm3>(owner);
}

// Measures the whole frame, title bar included, against the screen area left free by panels. One
// pixel of difference is allowed because QRect::center rounds: a width of 200 starting at 0 has
// its centre at 99.
bool CentredOnScreen(const QWidget *window)
{
    const QPoint screen = window->screen()->availableGeometry().center();
    const QPoint centre = window->frameGeometry().center();
    return qAbs(centre.x() - screen.x()) <= 1 && qAbs(centre.y() - screen.y()) <= 1;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase runs once before the
// others, and a slot ending in _data supplies the rows for the slot of the same name, which then
// runs once per row. Tests that read or change the game's variables or its log begin with a
// GameFixture.
class TestForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The file dialog keeps its history in Qt's settings: not the user's.
        QStandardPaths::setTestModeEnabled(true);
        // Has to come before the first dialog is made: later tests look for Russian captions in
        // Qt's own dialogs, and ClickButton finds the cancel button by the text "Отмена".
        QVERIFY(InstallQtRussianTexts());
    }

    // ---- options dialog ----

    void enterPressesCloseWindow()
    {
        GameFixture fixture;
        OptionsDialog d;
        d.Open();
        d.Type(d.form.Edit1, "12");
        // Return is sent to a text box, not to the button. The dialog passes it on to its default
        // button, Button1, so this covers the whole way from the key to the applied values.
        QTest::keyClick(d.form.Edit1, Qt::Key_Return);
        QVERIFY(d.refusals.empty());
        QCOMPARE(d.form.result(), int(QDialog::Accepted));
        QVERIFY(!d.form.isVisible());
        // The intervals expected in this file follow 310 - 10 * speed: 12 gives 190, 7 gives 240
        // and 3 gives 280.
        QCOMPARE(Timer1Interval, 190u);
        // The log is compared byte for byte, in code page 1251 and with a CR LF ending. The colour
        // is written as a decimal number with blue in the high byte: 255 * 65536 = 16711680.
        QCOMPARE(ReadBytes(LogFile),
                 Cp1251("   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 12; размер поля: "
                        "40*40; длина нижнего ползунка: 5\r\n"));
    }

    // Four boxes are wrong at once, each in its own way: a leading space, a trailing letter,
    // nothing at all and a plus sign. They are then mended in the order of the checks: speed,
    // width, height, length.
    void refusalKeepsTheDialogAndTheTexts()
    {
        GameFixture fixture;
        OptionsDialog d;
        d.Open();
        d.Type(d.form.Edit1, " 7");
        d.Type(d.form.Edit2, "9x");
        d.Type(d.form.Edit3, "");
        d.Type(d.form.Edit4, "+1");
        // The Enter of the number pad, which Qt reports under another key code than Return; it has
        // to press the default button too.
        QTest::keyClick(d.form.Edit4, Qt::Key_Enter);
        // One message for four wrong boxes: checking stops at the first failure.
        QCOMPARE(d.refusals.size(), size_t(1));
        QCOMPARE(d.refusals[0].caption, QString("Ввод скорости"));
        QCOMPARE(d.refusals[0].text, QString("Введенная Вами скорость неверна: она содержит другие символы"));
        QVERIFY(d.form.isVisible());
        QCOMPARE(d.form.Edit1->text(), QString(" 7"));
        QCOMPARE(d.form.Edit2->text(), QString("9x"));
        QCOMPARE(d.form.Edit3->text(), QString(""));
        QCOMPARE(d.form.Edit4->text(), QString("+1"));
        // The interval is still the one from before the dialog and the log is empty, so a refusal
        // comes before anything is written.
        QCOMPARE(Timer1Interval, 300u);
        QVERIFY(ReadBytes(LogFile).isEmpty());

        // Fixed one by one, the next failure in the order is reported.
        d.Type(d.form.Edit1, "7");
        d.form.Button1->click();
        QCOMPARE(d.refusals.back().caption, QString("Ввод ширины поля"));
        d.Type(d.form.Edit2, "10");
        d.form.Button1->click();
        QCOMPARE(d.refusals.back().caption, QString("Ввод высоты поля"));
        d.Type(d.form.Edit3, "50");
        d.form.Button1->click();
        QCOMPARE(d.refusals.back().caption, QString("Ввод длины нижнего ползунка"));
        // Speed, width and height are valid by now, yet the interval has not moved: no box is
        // applied until the last check has passed.
        QCOMPARE(Timer1Interval, 300u);
        d.Type(d.form.Edit4, "1");
        d.form.Button1->click();
        // One refusal each for speed, width, height and length. The fifth click on the button adds
        // none and closes the dialog.
        QCOMPARE(d.refusals.size(), size_t(4));
        QVERIFY(!d.form.isVisible());
        QCOMPARE(FieldWidth, 10);
        QCOMPARE(FieldHeight, 50);
        QCOMPARE(PaddleLength, 1);
        QCOMPARE(Timer1Interval, 240u);
    }

    void whiteCubesRefusedEvenWithGoodNumbers()
    {
        GameFixture fixture;
        OptionsDialog d;
        d.Open();
        d.colourAnswer = kWhite;
        d.ClickSwatch();
        // The swatch accepts white without complaint. The colours are compared when the dialog is
        // confirmed, so the refusal comes from Button1 and not from the choice.
        QCOMPARE(d.form.SwatchColor(), colors::White);
        d.form.Button1->click();
        QCOMPARE(d.refusals.size(), size_t(1));
        QCOMPARE(d.refusals[0].caption, QString("Выбор цветов"));
        QCOMPARE(d.refusals[0].text, QString("Выбранные Вами цвет кубиков и цвет поля оказались одинаковыми.\n\r"
                                             "Вы должны выбрать разные цвета, т.к. Вы не увидите кубики!"));
        QVERIFY(d.form.isVisible());
        // The swatch is the dialog's own state. The game's colour stays blue because the refusal
        // stops the values from being applied.
        QCOMPARE(CubeColor, colors::Blue);
        QCOMPARE(Timer1Interval, 300u);
        QVERIFY(ReadBytes(LogFile).isEmpty());
    }

    void hugeNumberReportsAnErrorAndAppliesNothing()
    {
        GameFixture fixture;
        OptionsDialog d;
        d.Open();
        // Digits alone, so the check for other characters lets it through, but the number is above
        // 2147483647, the largest 32-bit int. The conversion fails instead, and that is reported
        // through ShowError and not as a refusal.
        d.Type(d.form.Edit1, "99999999999");
        d.Type(d.form.Edit2, "12");
        d.form.Button1->click();
        QVERIFY(d.refusals.empty());
        QCOMPARE(d.errors, QStringList{"\"99999999999\" не является допустимым целым числом"});
        QVERIFY(d.form.isVisible());
        QCOMPARE(Timer1Interval, 300u);
        // The width box held a valid 12, yet the field is still 40 wide: the failed conversion
        // comes before the first variable is set.
        QCOMPARE(FieldWidth, 40);
        QVERIFY(ReadBytes(LogFile).isEmpty());
    }

    void unwritableLogLeavesValuesAppliedAndDialogOpen()
    {
        GameFixture fixture;
        OptionsDialog d;
        // With the log file gone, writing the entry fails. That makes the order of steps visible:
        // values first, then the log, then the closing of the dialog.
        QVERIFY(QFile::remove(LogFile));
        // A value that differs from zero, so that the reset checked at the end cannot pass by
        // chance.
        Score = 99;
        d.Open(colors::Red, 3, 20, 25);
        d.form.Button1->click();
        QCOMPARE(d.errors.size(), 1);
        QVERIFY(d.errors[0].contains(LogFile));
        // The failed log entry stops the closing of the dialog but takes nothing back: interval,
        // colour and field size keep their new values and the score is already zero.
        QVERIFY(d.form.isVisible());
        QCOMPARE(Timer1Interval, 280u);
        QCOMPARE(CubeColor, colors::Red);
        QCOMPARE(FieldWidth, 20);
        QCOMPARE(FieldHeight, 25);
        QCOMPARE(Score, 0);
    }

    void closeButtonAppliesNothingAndEscapeStays()
    {
        GameFixture fixture;
        OptionsDialog d;
        d.Open();
        d.Type(d.form.Edit2, "33");
        // Escape would normally reject a QDialog. This one has to ignore it and stay open, while
        // close() below still ends it as rejected and leaves the typed 33 unused.
        QTest::keyClick(d.form.Edit2, Qt::Key_Escape);
        QVERIFY(d.form.isVisible());
        QVERIFY(d.form.close());
        QVERIFY(!d.form.isVisible());
        QCOMPARE(d.form.result(), int(QDialog::Rejected));
        QVERIFY(d.refusals.empty());
        QCOMPARE(FieldWidth, 40);
        QVERIFY(ReadBytes(LogFile).isEmpty());
    }

    void fillKeepsTheLengthBox()
    {
        GameFixture fixture;
        OptionsDialog d;
        // Before the first Fill the length box already holds "5", so that text comes from the
        // dialog itself.
        QCOMPARE(d.form.Edit4->text(), QString("5"));
        d.Open();
        d.Type(d.form.Edit4, "3x");
        d.form.close();
        // Opened a second time with other values. Colour, speed, width and height are overwritten,
        // while the length box keeps even the invalid "3x" the player left in it.
        d.Open(colors::Lime, 0, 12, 13);
        QCOMPARE(d.form.SwatchColor(), colors::Lime);
        // The swatch is a label painted with its Window palette colour, so both the stored colour
        // and the painted one are checked.
        QCOMPARE(d.form.Label1->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(d.form.Edit1->text(), QString("0"));
        QCOMPARE(d.form.Edit2->text(), QString("12"));
        QCOMPARE(d.form.Edit3->text(), QString("13"));
        QCOMPARE(d.form.Edit4->text(), QString("3x"));
    }

    void colourDialogStartsOnItsLastColour()
    {
        GameFixture fixture;
        OptionsDialog d;
        d.Open(colors::Red);
        d.colourAnswer = QColor(0, 128, 0);
        d.ClickSwatch();
        // The dialog was opened with red, yet the chooser starts on blue: its start colour is a
        // state of its own and does not follow the swatch.
        QCOMPARE(d.colourStarts, QList<QColor>{QColor(0, 0, 255)});
        QCOMPARE(d.form.SwatchColor(), colors::Green);

        // Refilled from the game, the swatch changes but the chooser does not;
        // a cancelled choice changes neither.
        d.form.close();
        d.Open(colors::Fuchsia);
        // An empty answer is a cancelled choice.
        d.colourAnswer.reset();
        d.ClickSwatch();
        QCOMPARE(d.colourStarts.last(), QColor(0, 128, 0));
        QCOMPARE(d.form.SwatchColor(), colors::Fuchsia);

        d.colourAnswer = QColor(10, 20, 30);
        d.ClickSwatch();
        // Still green. The cancelled choice did not move the start colour, and the new answer
        // takes effect as a start from the following click on.
        QCOMPARE(d.colourStarts.last(), QColor(0, 128, 0));
        d.ClickSwatch();
        QCOMPARE(d.colourStarts.last(), QColor(10, 20, 30));
        QCOMPARE(d.form.SwatchColor(), ColorFromRgb(10, 20, 30));
        d.form.Button1->click();
        QCOMPARE(CubeColor, ColorFromRgb(10, 20, 30));
        // The log has the number of the BGR colour: 10 + 20 * 256 + 30 * 65536 = 1971210.
        QVERIFY(ReadBytes(LogFile).contains("1971210;"));
    }

    void chooseFigureMakesItsFolderCurrent()
    {
        GameFixture fixture;
        OptionsDialog d;
        const QString folder = fixture.Path("Мои фигуры");
        QVERIFY(QDir().mkpath(folder));
        d.Open();
        // A typed name of a file that does not exist is taken as it is.
        d.fileAnswer = folder + "/Новый Кубик.игра";
        d.form.BitBtn1->click();
        QCOMPARE(d.fileAsks, 1);
        // Canonical paths are compared because the same folder may be reached through a symbolic
        // link and so be spelled in two ways.
        QCOMPARE(QDir(CurrentDirectory()).canonicalPath(), QDir(folder).canonicalPath());
        QCOMPARE(FigureFile, d.fileAnswer);
        // The first figure chosen goes into entry 11 of the list, and a second one would go into
        // entry 12. That is why entry 12 is checked to be empty after the cancelled choice.
        QCOMPARE(FigureList[11], d.fileAnswer);
        QCOMPARE(FigureIndex, 0);
        QVERIFY(d.form.isVisible());
        QCOMPARE(ReadBytes(LogFile), Cp1251("   Выбран файл для игры: " + d.fileAnswer + "\r\n"));

        // Cancelled: nothing changes, not even the current directory.
        QVERIFY(SetCurrentDirectory(ProgramDir));
        const QString before = CurrentDirectory();
        d.fileAnswer.clear();
        d.form.BitBtn1->click();
        QCOMPARE(d.fileAsks, 2);
        QCOMPARE(CurrentDirectory(), before);
        QVERIFY(FigureList[12].isEmpty());
        // The one line is from the first choice; the cancelled one logs nothing.
        QCOMPARE(ReadBytes(LogFile).count('\n'), 1);
    }

    void chooseFigureWithoutLogReportsTheError()
    {
        GameFixture fixture;
        OptionsDialog d;
        QVERIFY(QFile::remove(LogFile));
        d.Open();
        d.fileAnswer = fixture.Path("Кубик.игра");
        d.form.BitBtn1->click();
        QCOMPARE(d.errors.size(), 1);
        // The order of steps shows here: the file name is set before the log is written and the
        // list is filled after it. A failed log entry therefore leaves the new name in FigureFile
        // and entry 11 empty.
        QCOMPARE(FigureFile, d.fileAnswer);
        QVERIFY(FigureList[11].isEmpty());
        QVERIFY(d.form.isVisible());
    }

    // ---- the real colour and file dialogs ----

    void figureChooserListsTheFigureFiles()
    {
        GameFixture fixture;
        // Three names in the top folder fit the mask *Кубик*.игра when case is ignored. The others
        // each miss a part of it: another ending, no "кубик" in the name, no ending, or something
        // after the ending. The subfolder repeats this with one file that fits and one that does
        // not.
        const QStringList files = {
            "Стандарт - Кубик-1.игра", "стандарт - кубик-2.игра", "КУБИК.ИГРА",        "Кубик.txt", "1.игра", "Кубик",
            "кубик.игра.bak",          "кубики/Кубик-3.игра",     "кубики/Кубик-3.txt"};
        for (const QString &name : files) {
            // The subfolder has to exist before a file can be written into it; for the names
            // without a slash this is the fixture's own folder and mkpath changes nothing.
            QVERIFY(QDir().mkpath(QFileInfo(fixture.Path(name)).path()));
            WriteFigure(fixture.Path(name), {"2"});
        }
        // An empty folder whose name does not fit the mask. It has to be listed all the same,
        // since the mask applies to files.
        QVERIFY(QDir().mkpath(fixture.Path("Папка")));
        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        bool seen = false;
        // Set up before the click, because BitBtn1->click() returns once the dialog has closed.
        // The steps run while that click is still in progress, so capturing the locals by
        // reference is sound.
        OnModal<QFileDialog>([&](QFileDialog *dialog) {
            seen = true;
            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            QVERIFY(types);
            QCOMPARE(types->count(), 1);
            QCOMPARE(types->currentText(), "Игровые файлы (*Кубик*.игра)");
            QAbstractItemView *view = ShownView(dialog);
            QVERIFY(view);
            // Letters compared without regard to case; the folders are there
            // to walk into.
            QTRY_COMPARE(Listed(view), (QStringList{"КУБИК.ИГРА", "Папка", "Стандарт - Кубик-1.игра", "кубики",
                                                    "стандарт - кубик-2.игра"}));

            // Picking the one file type again keeps the mask.
            types->showPopup();
            // Return in the popup chooses the current entry, which makes the dialog apply its
            // filter anew. That the mask survived shows in the subfolder below, where
            // "Кубик-3.txt" must stay out of the list.
            QTest::keyClick(types->view(), Qt::Key_Return);
            QVERIFY(!types->view()->isVisible());

            // Into the folder and a figure picked there, by keys alone.
            // The list is sorted in the background, so the folder is found by
            // typing its name rather than by its row.
            view->setFocus();
            // The letters add up to one search for a name that starts with them, in any case.
            // "КУБИК.ИГРА" shares the first five, so the sixth letter decides. The search reads
            // the text of the event, which is why an unknown key code will do.
            for (const QChar letter : QStringLiteral("кубики"))
                QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, letter, Qt::NoModifier);
            QTRY_COMPARE(view->currentIndex().data().toString(), "кубики");
            QTest::keyClick(view, Qt::Key_Return);
            // Waits until the folder has been read; the keys that follow would otherwise meet an
            // empty list.
            QTRY_COMPARE(Listed(view), QStringList{"Кубик-3.игра"});
            // End selects the last row, here the single figure, and Return then accepts the dialog
            // with it.
            QTest::keyClick(view, Qt::Key_End);
            QTest::keyClick(view, Qt::Key_Return);
        });
        form.BitBtn1->click();
        // Without this check the test could not tell a dialog that never opened from one that was
        // used.
        QVERIFY(seen);
        const QString chosen = fixture.Path("кубики/Кубик-3.игра");
        QCOMPARE(FigureFile, chosen);
        QCOMPARE(FigureList[11], chosen);
        QCOMPARE(ReadBytes(LogFile), Cp1251("   Выбран файл для игры: " + chosen + "\r\n"));
        QCOMPARE(QDir(CurrentDirectory()).canonicalPath(), QDir(fixture.Path("кубики")).canonicalPath());
    }

    // Neither name is in the list the dialog offers: one file does not exist and the other does
    // not fit the mask. The mask limits what is listed, not what may be typed.
    void figureChooserTakesATypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such file") << "Свой Кубик.игра";
        QTest::newRow("not a figure's name") << "заметки.txt";
    }
    void figureChooserTakesATypedName()
    {
        QFETCH(QString, typed);
        GameFixture fixture;
        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        OnModal<QFileDialog>([typed](QFileDialog *dialog) {
            // The name field has the focus in the dialog.
            dialog->activateWindow();
            // Type and Press name no widget, so their keys go where the focus is. The dialog has
            // to be the active window first, or the name would be typed elsewhere.
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            QCOMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit *>("fileNameEdit"));
            Type(typed);
            Press(Qt::Key_Return);
        });
        form.BitBtn1->click();
        // A name without a folder is completed with the folder the dialog shows, which is the
        // fixture's.
        QCOMPARE(FigureFile, fixture.Path(typed));
        QCOMPARE(ReadBytes(LogFile), Cp1251("   Выбран файл для игры: " + fixture.Path(typed) + "\r\n"));
    }

    // The expected texts are a selection, not the full content of each dialog. They carry the "&"
    // marks because ShownTexts returns the captions unaltered.
    void qtDialogsSpeakRussian_data()
    {
        QTest::addColumn<bool>("fileDialog");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("colour dialog") << false << "Выбор цвета"
                                       << QStringList{"&Основные цвета", "&Пользовательские цвета",
                                                      "&Добавить к пользовательским цветам", "&Красный:", "Отмена"};
        // No title of the program's own: the platform's caption for opening a file.
        QTest::newRow("file dialog") << true << "Открыть"
                                     << QStringList{"Перейти к:", "&Имя файла:", "Типы файлов:", "&Открыть", "Отмена"};
    }
    void qtDialogsSpeakRussian()
    {
        QFETCH(bool, fileDialog);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        GameFixture fixture;
        // The plain form without the recording hooks, so that the real Qt dialogs open.
        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        bool seen = false;
        OnModal<QDialog>([&](QDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->windowTitle(), title);
            const QStringList shown = ShownTexts(dialog);
            for (const QString &text : texts)
                QVERIFY2(shown.contains(text), qPrintable(text + " is not among " + shown.join(" | ")));
            // Cancelling ends the modal dialog and lets the click that opened it return.
            ClickButton(dialog, "Отмена");
        });
        if (fileDialog)
            form.BitBtn1->click();
        else
            QTest::mouseClick(form.Label1, Qt::LeftButton);
        QVERIFY(seen);
        // Cancelled: nothing chosen.
        QCOMPARE(form.SwatchColor(), colors::Blue);
        QVERIFY(FigureList[11].isEmpty());
        QVERIFY(ReadBytes(LogFile).isEmpty());
    }

    void qtStandardTextsAreRussian()
    {
        QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Yes | QDialogButtonBox::No
                                 | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), "Открыть");
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), "&Да");
        QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), "&Нет");
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), "Отмена");
        // The context menu of the options dialog's boxes.
        TForm2 form;
        // Qt leaves the deletion of this menu to the caller. It is declared after the form and so
        // is deleted first, while the line edit it belongs to still exists.
        const std::unique_ptr<QMenu> menu(form.Edit1->createStandardContextMenu());
        QStringList items;
        // A menu text may carry its shortcut after a tab; the part in front of the tab is the
        // caption.
        for (const QAction *action : menu->actions())
            items << action->text().section(u'\t', 0, 0);
        QVERIFY2(items.contains("&Копировать") && items.contains("В&ставить") && items.contains("Выделить всё"),
                 qPrintable(items.join(" | ")));
    }

    // ---- sizes and places of the windows ----

    void clientSizeByTheFrameRule_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QSize>("client");
        // Outer sizes 201 x 267 and 392 x 302 less a sizeable frame: two
        // borders of 4 across, a caption of 26 and two borders down.
        QTest::newRow("options dialog") << "options" << QSize(193, 233);
        // Across 392 - 2 * 4 = 384, down 302 - 26 - 2 * 4 = 268.
        QTest::newRow("help viewer") << "help" << QSize(384, 268);
    }
    void clientSizeByTheFrameRule()
    {
        QFETCH(QString, which);
        QFETCH(QSize, client);
        const auto form = MakeForm(which, nullptr);
        QCOMPARE(form->size(), client);
        // Direct children only: a widget's geometry is relative to its parent, so for deeper ones
        // the comparison with the form's rectangle would mean nothing.
        for (const QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(form->rect().contains(child->geometry()), child->metaObject()->className());
    }

    void openedInTheScreenCentre_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("options dialog") << "options";
        QTest::newRow("help viewer") << "help";
    }
    void openedInTheScreenCentre()
    {
        QFETCH(QString, which);
        // The main window, moved by the player into a corner.
        QWidget owner;
        // A small owner in the corner keeps the two cases apart: a form centred over its owner
        // would have its middle near (99, 49), far from that of the screen.
        owner.setGeometry(0, 0, 200, 100);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const auto form = MakeForm(which, &owner);
        // Opened twice because the form has been moved to (5, 5) by the second time. Centring
        // once, on the first show, would not pass.
        for (int opening = 1; opening <= 2; ++opening) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            QVERIFY2(CentredOnScreen(form.get()), qPrintable(QStringLiteral("opening %1").arg(opening)));
            // Moved away by the player before it is closed.
            form->move(5, 5);
            form->hide();
        }
    }

    void optionsLayout()
    {
        OptionsDialog d;
        d.Open();
        QCOMPARE(d.form.windowTitle(), QString("Параметры"));
        QCOMPARE(d.form.Label1->toolTip(), QString("Измените цвет? Нажмите на меня!"));
        QCOMPARE(d.form.Label3->text(), QString("Скорость     Размер поля:\nкубика:        Ширина:     Высота:"));
        QVERIFY(d.form.Button1->isDefault());
        QCOMPARE(d.form.Button1->text(), QString("Закрыть окно"));
        QCOMPARE(d.form.BitBtn1->text(), QString("Выбрать фигуру"));
        QVERIFY(!d.form.BitBtn1->icon().isNull());

        // Every control is whole inside the window and covers no other; each
        // pair of arrows is joined to the right edge of its box.
        const QList<QWidget *> controls = {
            d.form.Label1,  d.form.Label2,  d.form.Label3,  d.form.Edit1,   d.form.Edit2,   d.form.Edit3,  d.form.Edit4,
            d.form.UpDown1, d.form.UpDown2, d.form.UpDown3, d.form.UpDown4, d.form.BitBtn1, d.form.Button1};
        for (int i = 0; i < controls.size(); ++i) {
            const QRect place = controls[i]->geometry();
            QVERIFY2(d.form.rect().contains(place), controls[i]->metaObject()->className());
            // Starting at i + 1 compares each pair once and no control with itself. The two
            // numbers in the message are positions in the list above.
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!place.intersects(controls[j]->geometry()), qPrintable(QString("%1 and %2").arg(i).arg(j)));
        }
        const std::pair<QLineEdit *, UpDown *> pairs[] = {{d.form.Edit1, d.form.UpDown1},
                                                          {d.form.Edit2, d.form.UpDown2},
                                                          {d.form.Edit3, d.form.UpDown3},
                                                          {d.form.Edit4, d.form.UpDown4}};
        for (const auto &[edit, arrows] : pairs) {
            // QRect::right() is the last column inside the box, x + width - 1. One more is the
            // first column beside it, so the two touch without overlapping.
            QCOMPARE(arrows->x(), edit->geometry().right() + 1);
            QCOMPARE(arrows->y(), edit->y());
            QCOMPARE(arrows->height(), edit->height());
        }

        // Tab goes through the four boxes, then the two buttons, and round.
        d.form.activateWindow();
        // Without an active window QApplication::focusWidget() would be null and the Tab keys
        // would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        d.form.Edit1->setFocus();
        const QList<QWidget *> order = {d.form.Edit2,   d.form.Edit3,   d.form.Edit4,
                                        d.form.BitBtn1, d.form.Button1, d.form.Edit1};
        // Tab is sent to whichever widget has the focus at that moment. The last entry is the box
        // the walk began in, which proves that the order closes into a ring.
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Whichever way the focus enters a box but a click, by an opening, Tab or
    // Shift+Tab, the box's whole text is selected and typing replaces it.
    void theFocusEnteringABoxSelectsItsWholeText()
    {
        GameFixture fixture;
        OptionsDialog d;
        // Types into whatever has the focus, without naming a box, so keys that went astray show
        // in the result. It yields null if the focus is not in a line edit.
        const auto typed = [](const char *keys) {
            for (const char *k = keys; *k; ++k)
                QTest::keyClick(QApplication::focusWidget(), *k);
            return qobject_cast<QLineEdit *>(QApplication::focusWidget());
        };
        // Comparing the text as well as the selection makes sure that `whole` is everything in the
        // box and not a selected part of it.
        const auto entered = [](QLineEdit *edit, const QString &whole) {
            return QApplication::focusWidget() == edit && edit->selectedText() == whole && edit->text() == whole;
        };
        // An opening selects the text of the box it starts in at once: the
        // window system hands the focus over later, and on X11 with a reason
        // that would select nothing.
        const auto open = [&](int speed, int width, int height, QLineEdit *startsIn, const QString &whole) {
            d.form.Fill(colors::Blue, speed, width, height);
            d.form.show();
            // Asks the form, not the application: a window remembers its focus child before it
            // becomes active, while QApplication::focusWidget() is settled later.
            QCOMPARE(d.form.focusWidget(), startsIn);
            QCOMPARE(startsIn->selectedText(), whole);
            QVERIFY(QTest::qWaitForWindowActive(&d.form));
            QVERIFY(entered(startsIn, whole));
        };

        open(1, 40, 40, d.form.Edit1, "1");
        // One key turns "1" into "5". Without the selection the digit would be added and the box
        // would hold two.
        QCOMPARE(typed("5")->text(), QString("5"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(entered(d.form.Edit2, "40"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(entered(d.form.Edit1, "5"));
        QCOMPARE(typed("12")->text(), QString("12"));

        // A click places the cursor and selects nothing.
        QTest::mouseClick(d.form.Edit3, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(QApplication::focusWidget(), d.form.Edit3);
        QVERIFY(!d.form.Edit3->hasSelectedText());
        // The click at x = 5 put the cursor in front of "40", so the 7 is inserted and gives
        // "740". With the text selected it would have given "7".
        QCOMPARE(typed("7")->text(), QString("740"));

        // The next opening, from the active main window, starts in the box
        // the focus was left in.
        d.form.hide();
        QWidget mainWindow;
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        // The box was left holding "740", but Fill writes the new height before the window is
        // shown, so the selected text is "21".
        open(7, 33, 21, d.form.Edit3, "21");
        QCOMPARE(typed("30")->text(), QString("30"));
    }

    void upDownArrowsOnTheDialog()
    {
        OptionsDialog d;
        // Speed, width and height start one step from an end of their ranges. The first click
        // reaches 30, 50 and 10, and a second one has to stay there.
        d.Open(colors::Blue, 29, 49, 11);
        QTest::mouseClick(d.form.UpDown1->UpButton(), Qt::LeftButton);
        QCOMPARE(d.form.Edit1->text(), QString("30"));
        QTest::mouseClick(d.form.UpDown1->UpButton(), Qt::LeftButton);
        QCOMPARE(d.form.Edit1->text(), QString("30"));
        QTest::mouseClick(d.form.UpDown2->UpButton(), Qt::LeftButton);
        QTest::mouseClick(d.form.UpDown2->UpButton(), Qt::LeftButton);
        QCOMPARE(d.form.Edit2->text(), QString("50"));
        QTest::mouseClick(d.form.UpDown3->DownButton(), Qt::LeftButton);
        QTest::mouseClick(d.form.UpDown3->DownButton(), Qt::LeftButton);
        QCOMPARE(d.form.Edit3->text(), QString("10"));
        // Fill sets no length, so this counts down from the initial 5.
        QTest::mouseClick(d.form.UpDown4->DownButton(), Qt::LeftButton);
        QCOMPARE(d.form.Edit4->text(), QString("4"));
        // The arrow buttons never take the focus from the boxes.
        QCOMPARE(d.form.UpDown1->UpButton()->focusPolicy(), Qt::NoFocus);
    }

    void upDownSteps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("presses"); // u, d: arrow buttons; U, D: keys in the box
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        // Range 1 to 7, position 5.
        // clang-format off
        QTest::newRow("from the typed number up") << "3" << "u" << "4" << 4;
        // Two steps from the typed 3: 2, then 1. The position of 5 plays no part once the text is
        // a number within the range.
        QTest::newRow("from the typed number down") << "3" << "dd" << "1" << 1;
        QTest::newRow("top end, no wrap") << "7" << "uu" << "7" << 7;
        QTest::newRow("bottom end, no wrap") << "1" << "d" << "1" << 1;
        QTest::newRow("letters: from the position") << "abc" << "u" << "6" << 6;
        // No number to start from, so the position counts: 5, 4, 3.
        QTest::newRow("empty: from the position") << "" << "dd" << "3" << 3;
        QTest::newRow("above the range: from the position") << "9" << "d" << "4" << 4;
        // A minus sign is no digit and the value lies below 1, so the step starts from the
        // position: 5 + 1 = 6.
        QTest::newRow("below the range: from the position") << "-2" << "u" << "6" << 6;
        // The leading space alone makes the text unusable: the result is 5 + 1 = 6, not 2 + 1 = 3.
        QTest::newRow("leading space: from the position") << " 2" << "u" << "6" << 6;
        QTest::newRow("leading zero counts") << "02" << "u" << "3" << 3;
        // From 2 up to 3 and 4, then down to 3: the Up and Down keys in the box step as the arrow
        // buttons do.
        QTest::newRow("keys in the box") << "2" << "UUD" << "3" << 3;
        // clang-format on
    }
    void upDownSteps()
    {
        QFETCH(QString, typed);
        QFETCH(QString, presses);
        QFETCH(QString, shown);
        QFETCH(int, position);
        QWidget window;
        // The window owns the box and the arrows and deletes them when it goes out of scope.
        auto *edit = new QLineEdit(&window);
        auto *arrows = new UpDown(edit, 1, 7, 5, &window);
        QCOMPARE(arrows->size(), QSize(16, 21));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // Checked before the first step because making the arrows must not write their position
        // into the box. In the row with nothing typed, a "5" there would show here.
        QCOMPARE(edit->text(), typed);
        for (const QChar press : presses) {
            if (press == u'u')
                QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
            else if (press == u'd')
                QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
            else
                QTest::keyClick(edit, press == u'U' ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(edit->text(), shown);
        // The position follows the text after a step, including a step that begins from typed
        // text.
        QCOMPARE(arrows->Position(), position);
    }

    // ---- help viewer ----

    void pageTexts_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 0
                           << "Игра \"Брамвель\"\r\rЦель игры: набрать как можно больше очков, уничтожая кубики.\r\r"
                              "Правила игры:\rКлавиши управления курсором (ВЛЕВО-ВПРАВО) предназначены для "
                              "перемещения нижнего ползунка. С помощью этого перемещения необходимо, чтобы "
                              "бордовый кубик должен";
        QTest::newRow("2") << 1
                           << "столкнуться об этот ползунок, следовательно, остановка игры прекращается тогда, "
                              "когда этот кубик не может столкнуться с нижним ползунком (столкнется с нижней "
                              "границей поля). Столкновение бордового кубика с кубиками фигуры дает определенное "
                              "количество очков, высчитывая по формуле:\r          s+v+a*b/300,\rгде s - счет "
                              "игры; v - скорость";
        QTest::newRow("3") << 2
                           << "движения бордового кубика; a, b - длина и ширина поля. Если кубики фигуры "
                              "уничтожены, то:\r1) скорость движения бордового кубика увеличится на единицу;\r"
                              "2) переход в следующий тур;\r3) выдана новая фигура для уничтожения его кубиков;\r"
                              "4) количество очков будет увеличено, высчитывая по формуле:\r          s+a*b/50.";
        QTest::newRow("4") << 3
                           << "В диалоговом окне \"Параметры\" Вы можете изменить цвет кубиков фигуры, нажав на "
                              "этот текст, изменить скорость бордового кубика, размер поля, длину нижнего "
                              "ползунка. Нажав кнопку \"Выбрать фигуру\", можно выбрать файл \"*Кубик*.игра\" для "
                              "вставки новой фигуры. Эта фигура может быть использована в первом (и последующих) "
                              "туре игры.";
        QTest::newRow("5") << 4
                           << "Автор этой программы:\rКоманда разработчиков игры «Брамвель»\r\r"
                              "Свойства этой программы:\rДата создания: 17.12.2026\rДата изменения: 17.12.2026";
    }
    void pageTexts()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QCOMPARE(HelpPages().size(), 5);
        QCOMPARE(HelpPages().at(page), text);

        // Shown with one paragraph per line, empty lines included.
        TForm3 form;
        // A new form starts on page 0, so `page` clicks on "Далее" reach the wanted one.
        for (int i = 0; i < page; ++i)
            form.BitBtn3->click();
        // The replacement is made on a copy, since `text` is needed with its "\r" marks for the
        // count below.
        QCOMPARE(form.Memo1->toPlainText(), QString(text).replace(u'\r', u'\n'));
        // Each "\r" opens a new paragraph, so there is one paragraph more than marks. The fourth
        // page has none and must be a single block.
        QCOMPARE(form.Memo1->document()->blockCount(), text.count(u'\r') + 1);
    }

    // The five pages form a ring numbered from 0. For example "bnbbn" goes 4, 0, 4, 3, 4, and six
    // times "n" gives 1, 2, 3, 4, 0, 1.
    void paging_data()
    {
        QTest::addColumn<QString>("presses"); // n: "Далее", b: "Назад"
        QTest::addColumn<int>("page");
        QTest::newRow("next") << "n" << 1;
        QTest::newRow("back from the first wraps to the last") << "b" << 4;
        QTest::newRow("next from the last wraps to the first") << "nnnnn" << 0;
        QTest::newRow("five backs return") << "bbbbb" << 0;
        QTest::newRow("to the last and over") << "nnnnnn" << 1;
        QTest::newRow("back and forth") << "bnbbn" << 4;
        QTest::newRow("from the third, five backs") << "nnbbbbb" << 2;
        QTest::newRow("from the third, five nexts") << "nnnnnnn" << 2;
    }
    void paging()
    {
        QFETCH(QString, presses);
        QFETCH(int, page);
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.HelpPage, 0);
        for (const QChar press : presses)
            QTest::mouseClick(press == u'n' ? form.BitBtn3 : form.BitBtn2, Qt::LeftButton);
        QCOMPARE(form.HelpPage, page);
        QCOMPARE(form.Memo1->toPlainText(), DisplayText(HelpPages().at(page)));
    }

    void pageKeptAfterClosing()
    {
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.BitBtn3->click();
        form.BitBtn3->click();
        // Closing hides the form but does not reset it. The page number and the shown text live in
        // the form, so the same object shows the third page again.
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());
        form.show();
        QCOMPARE(form.HelpPage, 2);
        QCOMPARE(form.Memo1->toPlainText(), DisplayText(HelpPages().at(2)));
    }

    void typingKeptUntilPaging()
    {
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Memo1->setFocus();
        form.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(form.Memo1, " my notes");
        // Return has to go into the memo as a new line and must not press a button, so the form
        // stays open and the text ends in "\n".
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QVERIFY(form.isVisible());
        form.BitBtn1->click();
        form.show();
        QCOMPARE(form.Memo1->toPlainText(), DisplayText(HelpPages().at(0)) + " my notes\n");

        // One page on and one back loads the first page anew from HelpPages, which discards what
        // was typed. The typed text lived in the memo alone, so the pages themselves stay as they
        // were.
        form.BitBtn3->click();
        form.BitBtn2->click();
        QCOMPARE(form.Memo1->toPlainText(), DisplayText(HelpPages().at(0)));
        QVERIFY(!HelpPages().join("").contains("notes"));
    }

    void viewerLayout()
    {
        TForm3 form;
        QCOMPARE(form.windowTitle(), QString("Справка по программе \"Брамвель\""));
        QCOMPARE(form.Memo1->geometry(), QRect(104, 8, 273, 249));
        QCOMPARE(form.Memo1->font().pixelSize(), 16);
        QVERIFY(!form.Memo1->isReadOnly());
        // Lines wrap at the width of the memo, and neither scroll bar is ever shown to hint at
        // text outside the visible part.
        QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(form.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(form.Image1->geometry(), QRect(16, 8, 63, 63));
        const QList<QPushButton *> buttons = {form.BitBtn1, form.BitBtn2, form.BitBtn3};
        const QStringList captions = {"Закрыть", "Назад", "Далее"};
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->text(), captions[i]);
            QVERIFY(!buttons[i]->icon().isNull());
            QVERIFY(form.rect().contains(buttons[i]->geometry()));
        }
        QVERIFY(form.rect().contains(form.Memo1->geometry()));
    }

    // ---- splash ----

    void splashClosesItself()
    {
        bool openDuringCreation = false;
        bool escapeIgnored = false;
        // Queued before the splash is made, because the constructor does not return until the
        // splash has closed. The zero timer fires in the event loop that runs inside it, which is
        // the one moment the window can be seen open.
        QTimer::singleShot(0, [&] {
            QWidget *splash = QApplication::activeModalWidget();
            openDuringCreation = splash && splash->isVisible();
            // Without a splash both flags stay false and the checks below report it; nothing is
            // sent to a null widget.
            if (splash) {
                QTest::keyClick(splash, Qt::Key_Escape);
                escapeIgnored = splash->isVisible();
            }
        });
        TForm4 form(nullptr, 200);
        QVERIFY(openDuringCreation);
        QVERIFY(escapeIgnored);
        // By the time the constructor returns the window is hidden and its timer stopped, so the
        // caller has nothing left to close.
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.size(), QSize(400, 300));
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        // A window list names it by the game, not by the executable.
        QCOMPARE(form.windowTitle(), QString("Брамвель"));
        // Both pictures are brought to the same pixel format first, so that the comparison is
        // about the pixels and not about how each image is stored.
        QCOMPARE(form.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 SplashPicture().convertToFormat(QImage::Format_RGB32));
    }

    void windowsWithoutTitleTakeTheGameName()
    {
        // Called before either window is shown. The menu never sets a title, so it stands for any
        // window without one.
        NameUntitledWindowsAfterTheGame();
        QMenu menu;
        menu.addAction("Пункт");
        // popup() returns at once, whereas exec() would hold the test until the menu was closed.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.windowTitle(), "Брамвель");
        // A window's own title stays.
        TForm2 options;
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(options.windowTitle(), "Параметры");
    }
};

QTEST_MAIN(TestForms)
#include "test_forms.moc"
