// The options dialog, the help viewer, the splash screen and the spin
// arrows, driven as the player would drive them, and the frame of every
// dialog of the game. Their looks are compared with reference pictures in
// test_pictures.
#include "dialogs/InputDialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/SystemMessageBox.h"
#include "platform/QtTexts.h"
#include "resources/Pictures.h"
#include "testsupport/Modal.h"
#include "testsupport/TestSupport.h"
#include "testsupport/Widgets.h"
#include "utils/DialogLayout.h"
#include "windows/ColorSwatch.h"
#include "windows/ErrorHandler.h"
#include "windows/HelpViewer.h"
#include "windows/OptionsDialog.h"
#include "windows/SpinArrows.h"
#include "windows/SplashScreen.h"
#include "windows/UntitledWindows.h"

#include <QAbstractItemView>
#include <QAccessible>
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
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace core;

namespace {

struct Refusal {
    QString caption;
    QString text;
};

// The options dialog over a fresh game, its modal steps recorded instead of
// shown (the error box excepted: it is the real one).
struct Options {
    GameFixture fixture;
    GameState &state = fixture.state;
    QString chooserFolder = state.programDir;
    OptionsDialog dialog{fixture.game, chooserFolder};
    std::vector<Refusal> refusals;
    QList<QColor> colourStarts;
    std::optional<QColor> colourAnswer;
    QString fileAnswer;
    QStringList fileFolders; // where each file chooser opened

    Options()
    {
        dialog.ShowRefusal = [this](const QString &caption, const QString &text) {
            refusals.push_back({caption, text});
        };
        dialog.AskColor = [this](const QColor &start) {
            colourStarts << start;
            return colourAnswer;
        };
        dialog.AskFile = [this](const QString &folder) {
            fileFolders << folder;
            return fileAnswer;
        };
    }

    // Opens it the way the main window does: filled, shown, not waited for.
    void Open(QColor colour = Qt::blue, int speed = 5, int width = 40, int height = 40)
    {
        dialog.showValues(colour, speed, width, height);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    void ClickSwatch() { QTest::mouseClick(dialog.colorSwatch(), Qt::LeftButton); }
};

// The text of the error box that `step` opens ("" when none opens); the box
// is closed.
QString ErrorBoxOf(const std::function<void()> &step)
{
    auto text = std::make_shared<QString>();
    OnModal<QMessageBox>([text](QMessageBox *box) {
        *text = box->text().remove(QChar(0x200B));
        box->close();
    });
    step();
    StopModalWatches();
    return *text;
}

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
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(folder); ++row)
        names << view->model()->index(row, 0, folder).data().toString();
    names.sort();
    return names;
}

// The dots of the swatch's focus mark: the pixels where the marked picture
// differs from the unmarked one, all of the ink and all on the frame one
// pixel inside the edge; -1 when any is not.
int FocusMarkDots(const QImage &marked, const QImage &unmarked, const QColor &ink)
{
    int dots = 0;
    const int right = marked.width() - 2;
    const int bottom = marked.height() - 2;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x) {
            if (marked.pixel(x, y) == unmarked.pixel(x, y))
                continue;
            const bool onFrame = ((x == 1 || x == right) && y >= 1 && y <= bottom)
                                 || ((y == 1 || y == bottom) && x >= 1 && x <= right);
            if (!onFrame || QColor(marked.pixel(x, y)) != ink)
                return -1;
            ++dots;
        }
    return dots;
}

// The options dialog or the help viewer, owned by `owner` as the main window owns them.
std::unique_ptr<QDialog> MakeDialog(const QString &which, Game &game, QString &chooserFolder, QWidget *owner)
{
    if (which == "options")
        return std::make_unique<OptionsDialog>(game, chooserFolder, owner);
    return std::make_unique<HelpViewer>(owner);
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The file dialog keeps its history in Qt's settings: not the user's.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(InstallQtRussianTexts());
    }

    // ---- options dialog ----

    void enterPressesCloseWindow()
    {
        Options d;
        d.Open();
        d.Type(d.dialog.speedBox(), "12");
        QTest::keyClick(d.dialog.speedBox(), Qt::Key_Return);
        QVERIFY(d.refusals.empty());
        QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.state.tickPeriod, 190u);
        QCOMPARE(ReadBytes(d.state.logFile),
                 Cp1251("   Изменение параметров: цвет кубиков: 16711680; скорость кубика: 12; размер поля: "
                        "40*40; длина нижнего ползунка: 5\r\n"));
    }

    void refusalKeepsTheDialogAndTheTexts()
    {
        Options d;
        d.Open();
        d.Type(d.dialog.speedBox(), " 7");
        d.Type(d.dialog.widthBox(), "9x");
        d.Type(d.dialog.heightBox(), "");
        d.Type(d.dialog.paddleBox(), "+1");
        QTest::keyClick(d.dialog.paddleBox(), Qt::Key_Enter);
        QCOMPARE(d.refusals.size(), size_t(1));
        QCOMPARE(d.refusals[0].caption, QString("Ввод скорости"));
        QCOMPARE(d.refusals[0].text, QString("Введенная Вами скорость неверна: она содержит другие символы"));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.speedBox()->text(), QString(" 7"));
        QCOMPARE(d.dialog.widthBox()->text(), QString("9x"));
        QCOMPARE(d.dialog.heightBox()->text(), QString(""));
        QCOMPARE(d.dialog.paddleBox()->text(), QString("+1"));
        QCOMPARE(d.state.tickPeriod, 300u);
        QVERIFY(ReadBytes(d.state.logFile).isEmpty());

        // Fixed one by one, the next failure in the order is reported.
        d.Type(d.dialog.speedBox(), "7");
        d.dialog.closeButton()->click();
        QCOMPARE(d.refusals.back().caption, QString("Ввод ширины поля"));
        d.Type(d.dialog.widthBox(), "10");
        d.dialog.closeButton()->click();
        QCOMPARE(d.refusals.back().caption, QString("Ввод высоты поля"));
        d.Type(d.dialog.heightBox(), "50");
        d.dialog.closeButton()->click();
        QCOMPARE(d.refusals.back().caption, QString("Ввод длины нижнего ползунка"));
        QCOMPARE(d.state.tickPeriod, 300u);
        d.Type(d.dialog.paddleBox(), "1");
        d.dialog.closeButton()->click();
        QCOMPARE(d.refusals.size(), size_t(4));
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.state.fieldWidth, 10);
        QCOMPARE(d.state.fieldHeight, 50);
        QCOMPARE(d.state.paddleLength, 1);
        QCOMPARE(d.state.tickPeriod, 240u);
    }

    void whiteCubesRefusedEvenWithGoodNumbers()
    {
        Options d;
        d.Open();
        d.colourAnswer = kWhite;
        d.ClickSwatch();
        QCOMPARE(d.dialog.colorSwatch()->color(), Qt::white);
        d.dialog.closeButton()->click();
        QCOMPARE(d.refusals.size(), size_t(1));
        QCOMPARE(d.refusals[0].caption, QString("Выбор цветов"));
        QCOMPARE(d.refusals[0].text, QString("Выбранные Вами цвет кубиков и цвет поля оказались одинаковыми.\n"
                                             "Вы должны выбрать разные цвета, т.к. Вы не увидите кубики!"));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.state.cubeColor, Qt::blue);
        QCOMPARE(d.state.tickPeriod, 300u);
        QVERIFY(ReadBytes(d.state.logFile).isEmpty());
    }

    void hugeNumberReportsAnErrorAndAppliesNothing()
    {
        Options d;
        d.Open();
        d.Type(d.dialog.speedBox(), "99999999999");
        d.Type(d.dialog.widthBox(), "12");
        QCOMPARE(ErrorBoxOf([&] { d.dialog.closeButton()->click(); }),
                 "\"99999999999\" не является допустимым целым числом");
        QVERIFY(d.refusals.empty());
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.state.tickPeriod, 300u);
        QCOMPARE(d.state.fieldWidth, 40);
        QVERIFY(ReadBytes(d.state.logFile).isEmpty());
    }

    void unwritableLogLeavesValuesAppliedAndDialogOpen()
    {
        Options d;
        QVERIFY(QFile::remove(d.state.logFile));
        d.state.score = 99;
        d.Open(Qt::red, 3, 20, 25);
        const QString error = ErrorBoxOf([&] { d.dialog.closeButton()->click(); });
        QVERIFY2(error.contains(d.state.logFile), qPrintable(error));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.state.tickPeriod, 280u);
        QCOMPARE(d.state.cubeColor, Qt::red);
        QCOMPARE(d.state.fieldWidth, 20);
        QCOMPARE(d.state.fieldHeight, 25);
        QCOMPARE(d.state.score, 0);
    }

    void closeButtonAppliesNothingAndEscapeStays()
    {
        Options d;
        d.Open();
        d.Type(d.dialog.widthBox(), "33");
        QTest::keyClick(d.dialog.widthBox(), Qt::Key_Escape);
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.dialog.close());
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QVERIFY(d.refusals.empty());
        QCOMPARE(d.state.fieldWidth, 40);
        QVERIFY(ReadBytes(d.state.logFile).isEmpty());
    }

    void fillKeepsTheLengthBox()
    {
        Options d;
        QCOMPARE(d.dialog.paddleBox()->text(), QString("5"));
        d.Open();
        d.Type(d.dialog.paddleBox(), "3x");
        d.dialog.close();
        d.Open(Qt::green, 0, 12, 13);
        QCOMPARE(d.dialog.colorSwatch()->color(), Qt::green);
        QCOMPARE(d.dialog.colorSwatch()->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(d.dialog.speedBox()->text(), QString("0"));
        QCOMPARE(d.dialog.widthBox()->text(), QString("12"));
        QCOMPARE(d.dialog.heightBox()->text(), QString("13"));
        QCOMPARE(d.dialog.paddleBox()->text(), QString("3x"));
    }

    void colourDialogStartsOnItsLastColour()
    {
        Options d;
        d.Open(Qt::red);
        d.colourAnswer = QColor(0, 128, 0);
        d.ClickSwatch();
        QCOMPARE(d.colourStarts, QList<QColor>{QColor(0, 0, 255)});
        QCOMPARE(d.dialog.colorSwatch()->color(), Qt::darkGreen);

        // Refilled from the game, the swatch changes but the chooser does not;
        // a cancelled choice changes neither.
        d.dialog.close();
        d.Open(Qt::magenta);
        d.colourAnswer.reset();
        d.ClickSwatch();
        QCOMPARE(d.colourStarts.last(), QColor(0, 128, 0));
        QCOMPARE(d.dialog.colorSwatch()->color(), Qt::magenta);

        d.colourAnswer = QColor(10, 20, 30);
        d.ClickSwatch();
        QCOMPARE(d.colourStarts.last(), QColor(0, 128, 0));
        d.ClickSwatch();
        QCOMPARE(d.colourStarts.last(), QColor(10, 20, 30));
        QCOMPARE(d.dialog.colorSwatch()->color(), QColor(10, 20, 30));
        d.dialog.closeButton()->click();
        QCOMPARE(d.state.cubeColor, QColor(10, 20, 30));
        QVERIFY(ReadBytes(d.state.logFile).contains("1971210;"));
    }

    // The chooser opens where the last choice ended, the program's folder at
    // first; a cancelled choice moves nothing.
    void chooseFigureMovesTheChooserToItsFolder()
    {
        Options d;
        const QString folder = d.fixture.Path("Мои фигуры");
        QVERIFY(QDir().mkpath(folder));
        d.Open();
        // A typed name of a file that does not exist is taken as it is.
        d.fileAnswer = folder + "/Новый Кубик.игра";
        d.dialog.chooseFigureButton()->click();
        QCOMPARE(d.state.figureFile, d.fileAnswer);
        QCOMPARE(d.state.figureList[10], d.fileAnswer);
        QCOMPARE(d.state.nextFigure, 0);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(ReadBytes(d.state.logFile), Cp1251("   Выбран файл для игры: " + d.fileAnswer + "\r\n"));

        d.fileAnswer.clear();
        d.dialog.chooseFigureButton()->click();
        QVERIFY(d.state.figureList[11].isEmpty());
        QCOMPARE(ReadBytes(d.state.logFile).count('\n'), 1);

        d.fileAnswer = d.fixture.Path("Кубик.игра");
        d.dialog.chooseFigureButton()->click();
        d.dialog.chooseFigureButton()->click();
        QCOMPARE(d.fileFolders, (QStringList{d.state.programDir, folder, folder, d.state.programDir}));
    }

    void chooseFigureWithoutLogReportsTheError()
    {
        Options d;
        QVERIFY(QFile::remove(d.state.logFile));
        d.Open();
        d.fileAnswer = d.fixture.Path("Кубик.игра");
        const QString error = ErrorBoxOf([&] { d.dialog.chooseFigureButton()->click(); });
        QVERIFY2(error.contains(d.state.logFile), qPrintable(error));
        QCOMPARE(d.state.figureFile, d.fileAnswer);
        QVERIFY(d.state.figureList[10].isEmpty());
        QVERIFY(d.dialog.isVisible());
    }

    // ---- the real colour and file dialogs ----

    void figureChooserListsTheFigureFiles()
    {
        GameFixture fixture;
        const QStringList files = {
            "Стандарт - Кубик-1.игра", "стандарт - кубик-2.игра", "КУБИК.ИГРА",        "Кубик.txt", "1.игра", "Кубик",
            "кубик.игра.bak",          "кубики/Кубик-3.игра",     "кубики/Кубик-3.txt"};
        for (const QString &name : files) {
            QVERIFY(QDir().mkpath(QFileInfo(fixture.Path(name)).path()));
            WriteFigure(fixture.Path(name), {"2"});
        }
        QVERIFY(QDir().mkpath(fixture.Path("Папка")));
        QString chooserFolder = fixture.state.programDir;
        OptionsDialog options(fixture.game, chooserFolder);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));

        bool seen = false;
        OnModal<QFileDialog>([&](QFileDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->directory().canonicalPath(), QDir(fixture.state.programDir).canonicalPath());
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
            QTest::keyClick(types->view(), Qt::Key_Return);
            QVERIFY(!types->view()->isVisible());

            // Into the folder and a figure picked there, by keys alone.
            // The list is sorted in the background, so the folder is found by
            // typing its name rather than by its row.
            view->setFocus();
            for (const QChar letter : QStringLiteral("кубики"))
                QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, letter, Qt::NoModifier);
            QTRY_COMPARE(view->currentIndex().data().toString(), "кубики");
            QTest::keyClick(view, Qt::Key_Return);
            QTRY_COMPARE(Listed(view), QStringList{"Кубик-3.игра"});
            QTest::keyClick(view, Qt::Key_End);
            QTest::keyClick(view, Qt::Key_Return);
        });
        options.chooseFigureButton()->click();
        QVERIFY(seen);
        const QString chosen = fixture.Path("кубики/Кубик-3.игра");
        QCOMPARE(fixture.state.figureFile, chosen);
        QCOMPARE(fixture.state.figureList[10], chosen);
        QCOMPARE(ReadBytes(fixture.state.logFile), Cp1251("   Выбран файл для игры: " + chosen + "\r\n"));

        // The next choice starts in the folder of this one.
        QString openedIn;
        OnModal<QFileDialog>([&](QFileDialog *dialog) {
            openedIn = dialog->directory().canonicalPath();
            dialog->reject();
        });
        options.chooseFigureButton()->click();
        QCOMPARE(openedIn, QDir(fixture.Path("кубики")).canonicalPath());
    }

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
        QString chooserFolder = fixture.state.programDir;
        OptionsDialog options(fixture.game, chooserFolder);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        OnModal<QFileDialog>([typed](QFileDialog *dialog) {
            // The name field has the focus in the dialog.
            dialog->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            QCOMPARE(QApplication::focusWidget(), dialog->findChild<QLineEdit *>("fileNameEdit"));
            Type(typed);
            Press(Qt::Key_Return);
        });
        options.chooseFigureButton()->click();
        QCOMPARE(fixture.state.figureFile, fixture.Path(typed));
        QCOMPARE(ReadBytes(fixture.state.logFile), Cp1251("   Выбран файл для игры: " + fixture.Path(typed) + "\r\n"));
    }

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
        QString chooserFolder = fixture.state.programDir;
        OptionsDialog options(fixture.game, chooserFolder);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        bool seen = false;
        OnModal<QDialog>([&](QDialog *dialog) {
            seen = true;
            QCOMPARE(dialog->windowTitle(), title);
            const QStringList shown = ShownTexts(dialog);
            for (const QString &text : texts)
                QVERIFY2(shown.contains(text), qPrintable(text + " is not among " + shown.join(" | ")));
            ClickButton(dialog, "Отмена");
        });
        if (fileDialog)
            options.chooseFigureButton()->click();
        else
            QTest::mouseClick(options.colorSwatch(), Qt::LeftButton);
        QVERIFY(seen);
        // Cancelled: nothing chosen.
        QCOMPARE(options.colorSwatch()->color(), Qt::blue);
        QVERIFY(fixture.state.figureList[10].isEmpty());
        QVERIFY(ReadBytes(fixture.state.logFile).isEmpty());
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
        GameFixture fixture;
        QString chooserFolder = fixture.state.programDir;
        const OptionsDialog options(fixture.game, chooserFolder);
        const std::unique_ptr<QMenu> menu(options.speedBox()->createStandardContextMenu());
        QStringList items;
        for (const QAction *action : menu->actions())
            items << action->text().section(u'\t', 0, 0);
        QVERIFY2(items.contains("&Копировать") && items.contains("В&ставить") && items.contains("Выделить всё"),
                 qPrintable(items.join(" | ")));
    }

    // ---- sizes and places of the windows ----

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
        owner.setGeometry(0, 0, 200, 100);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        GameFixture fixture;
        QString chooserFolder = fixture.state.programDir;
        const auto dialog = MakeDialog(which, fixture.game, chooserFolder, &owner);
        for (int opening = 1; opening <= 2; ++opening) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QVERIFY2(CentredOnScreen(dialog.get()), qPrintable(QStringLiteral("opening %1").arg(opening)));
            // Moved away by the player before it is closed.
            dialog->move(5, 5);
            dialog->hide();
        }
    }

    // Every dialog is framed as a dialog: a title bar with a close button
    // only, and a size fixed for the window manager too. KWin gives every
    // window that can be resized a maximise button, whatever its frame asks
    // for, and the narrow options dialog's title then loses its middle.
    void framedAsDialogs_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("options dialog") << "options";
        QTest::newRow("help viewer") << "help";
        QTest::newRow("name prompt") << "prompt";
        QTest::newRow("game's message box") << "message";
        QTest::newRow("plain message box") << "plain";
        QTest::newRow("plain box beside a dialog") << "beside";
        QTest::newRow("error box") << "error";
    }
    void framedAsDialogs()
    {
        QFETCH(QString, which);
        const auto expectDialogFrame = [](QWidget *w) {
            QCOMPARE(w->windowType(), Qt::Dialog);
            const Qt::WindowFlags flags = w->windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            // What the window system is told.
            const QWindow *handle = w->windowHandle();
            QVERIFY(handle);
            QCOMPARE(handle->minimumSize(), w->size());
            QCOMPARE(handle->maximumSize(), w->size());
        };
        GameFixture fixture;
        if (which == "options" || which == "help") {
            QWidget owner;
            owner.show();
            QString chooserFolder = fixture.state.programDir;
            const auto dialog = MakeDialog(which, fixture.game, chooserFolder, &owner);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            expectDialogFrame(dialog.get());
            return;
        }
        bool checked = false;
        const auto check = [&](QDialog *w) {
            expectDialogFrame(w);
            checked = true;
        };
        if (which == "prompt") {
            OnModal<QDialog>(check);
            InputDialog(QStringLiteral("Ввод имени"), QStringLiteral("В поле ввода введите Ваше имя:"));
        } else if (which == "message") {
            OnModal<QDialog>(check);
            ShowMessageBox(ProgramTitle, QStringLiteral("Текст"), MessageKind(7));
        } else if (which == "plain") {
            OnModal<QMessageBox>(check);
            SystemMessageBox(QStringLiteral("Ввод скорости"), QStringLiteral("Текст"));
        } else if (which == "beside") {
            OnShown<QMessageBox>(check);
            SystemMessageBoxBeside(nullptr, QStringLiteral("Ввод"), QStringLiteral("Текст"));
        } else {
            OnModal<QMessageBox>(check);
            ShowErrorText(QStringLiteral("Текст"));
        }
        StopModalWatches();
        QVERIFY(checked);
    }

    void optionsLayout()
    {
        Options d;
        d.Open();
        // What the dialog's picture (test_pictures) does not show.
        QCOMPARE(d.dialog.windowTitle(), QString("Параметры"));
        QCOMPARE(d.dialog.colorSwatch()->toolTip(), QString("Измените цвет? Нажмите на меня!"));

        // Whatever face the system finds, every control is whole inside the
        // window and covers no other; each pair of arrows is joined to the
        // right edge of its box.
        const QList<QWidget *> controls = {
            d.dialog.colorSwatch(), d.dialog.paddleHeading(), d.dialog.headings(),     d.dialog.speedBox(),
            d.dialog.widthBox(),    d.dialog.heightBox(),     d.dialog.paddleBox(),    d.dialog.speedArrows(),
            d.dialog.widthArrows(), d.dialog.heightArrows(),  d.dialog.paddleArrows(), d.dialog.chooseFigureButton(),
            d.dialog.closeButton()};
        for (int i = 0; i < controls.size(); ++i) {
            const QRect place = controls[i]->geometry();
            QVERIFY2(d.dialog.rect().contains(place), controls[i]->metaObject()->className());
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!place.intersects(controls[j]->geometry()), qPrintable(QString("%1 and %2").arg(i).arg(j)));
        }
        const std::pair<NumberBox *, SpinArrows *> pairs[] = {{d.dialog.speedBox(), d.dialog.speedArrows()},
                                                              {d.dialog.widthBox(), d.dialog.widthArrows()},
                                                              {d.dialog.heightBox(), d.dialog.heightArrows()},
                                                              {d.dialog.paddleBox(), d.dialog.paddleArrows()}};
        for (const auto &[edit, arrows] : pairs) {
            QCOMPARE(arrows->x(), edit->geometry().right() + 1);
            QCOMPARE(arrows->y(), edit->y());
            QCOMPARE(arrows->height(), edit->height());
        }

        // Tab goes through the four boxes, then the two buttons, then the
        // colour swatch, and round.
        d.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        d.dialog.speedBox()->setFocus();
        const QList<QWidget *> order = {
            d.dialog.widthBox(),    d.dialog.heightBox(),   d.dialog.paddleBox(), d.dialog.chooseFigureButton(),
            d.dialog.closeButton(), d.dialog.colorSwatch(), d.dialog.speedBox()};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Whichever way the focus enters a box but a click, by an opening, Tab or
    // Shift+Tab, the box's whole text is selected and typing replaces it.
    void theFocusEnteringABoxSelectsItsWholeText()
    {
        Options d;
        const auto typed = [](const char *keys) {
            for (const char *k = keys; *k; ++k)
                QTest::keyClick(QApplication::focusWidget(), *k);
            return qobject_cast<QLineEdit *>(QApplication::focusWidget());
        };
        const auto entered = [](QLineEdit *edit, const QString &whole) {
            return QApplication::focusWidget() == edit && edit->selectedText() == whole && edit->text() == whole;
        };
        // An opening selects the text of the box it starts in at once: the
        // window system hands the focus over later, and on X11 with a reason
        // that would select nothing.
        const auto open = [&](int speed, int width, int height, QLineEdit *startsIn, const QString &whole) {
            d.dialog.showValues(Qt::blue, speed, width, height);
            d.dialog.show();
            QCOMPARE(d.dialog.focusWidget(), startsIn);
            QCOMPARE(startsIn->selectedText(), whole);
            QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
            QVERIFY(entered(startsIn, whole));
        };

        open(1, 40, 40, d.dialog.speedBox(), "1");
        QCOMPARE(typed("5")->text(), QString("5"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(entered(d.dialog.widthBox(), "40"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(entered(d.dialog.speedBox(), "5"));
        QCOMPARE(typed("12")->text(), QString("12"));

        // A click places the cursor and selects nothing.
        QTest::mouseClick(d.dialog.heightBox(), Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(QApplication::focusWidget(), d.dialog.heightBox());
        QVERIFY(!d.dialog.heightBox()->hasSelectedText());
        QCOMPARE(typed("7")->text(), QString("740"));

        // The next opening, from the active main window, starts in the box
        // the focus was left in.
        d.dialog.hide();
        QWidget mainWindow;
        mainWindow.show();
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        open(7, 33, 21, d.dialog.heightBox(), "21");
        QCOMPARE(typed("30")->text(), QString("30"));
    }

    void spinArrowsOnTheDialog()
    {
        Options d;
        d.Open(Qt::blue, 29, 49, 11);
        QTest::mouseClick(d.dialog.speedArrows()->upButton(), Qt::LeftButton);
        QCOMPARE(d.dialog.speedBox()->text(), QString("30"));
        QTest::mouseClick(d.dialog.speedArrows()->upButton(), Qt::LeftButton);
        QCOMPARE(d.dialog.speedBox()->text(), QString("30"));
        QTest::mouseClick(d.dialog.widthArrows()->upButton(), Qt::LeftButton);
        QTest::mouseClick(d.dialog.widthArrows()->upButton(), Qt::LeftButton);
        QCOMPARE(d.dialog.widthBox()->text(), QString("50"));
        QTest::mouseClick(d.dialog.heightArrows()->downButton(), Qt::LeftButton);
        QTest::mouseClick(d.dialog.heightArrows()->downButton(), Qt::LeftButton);
        QCOMPARE(d.dialog.heightBox()->text(), QString("10"));
        QTest::mouseClick(d.dialog.paddleArrows()->downButton(), Qt::LeftButton);
        QCOMPARE(d.dialog.paddleBox()->text(), QString("4"));
        // The arrow buttons never take the focus from the boxes.
        QCOMPARE(d.dialog.speedArrows()->upButton()->focusPolicy(), Qt::NoFocus);
    }

    // Each box is a spin box named by its caption, with the bounds of its
    // arrows, which are named by their direction and described by the box;
    // Up and Down in the box step it as the arrows do, and a screen reader
    // may set its value within the same bounds.
    void optionsBoxesForAScreenReader_data()
    {
        QTest::addColumn<int>("box"); // 0 speed, 1 width, 2 height, 3 paddle
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::newRow("speed") << 0 << "Скорость кубика" << 1 << 30;
        QTest::newRow("width") << 1 << "Ширина поля" << 10 << 50;
        QTest::newRow("height") << 2 << "Высота поля" << 10 << 50;
        QTest::newRow("paddle") << 3 << "Длина нижнего ползунка" << 1 << 7;
    }
    void optionsBoxesForAScreenReader()
    {
        QFETCH(int, box);
        QFETCH(QString, name);
        QFETCH(int, min);
        QFETCH(int, max);
        Options d;
        d.Open(Qt::blue, 5, 40, 40);
        NumberBox *edit = QList{d.dialog.speedBox(), d.dialog.widthBox(), d.dialog.heightBox(),
                                d.dialog.paddleBox()}[box];
        SpinArrows *arrows = edit->arrows();
        QVERIFY(arrows);
        QAccessibleInterface *spin = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(spin && spin->valueInterface() && spin->textInterface());
        QCOMPARE(spin->role(), QAccessible::SpinBox);
        QCOMPARE(spin->text(QAccessible::Name), name);
        QCOMPARE(spin->valueInterface()->minimumValue().toInt(), min);
        QCOMPARE(spin->valueInterface()->maximumValue().toInt(), max);
        QCOMPARE(spin->valueInterface()->minimumStepSize().toInt(), 1);
        for (const auto &[button, direction] :
             {std::pair{arrows->upButton(), QString("Больше")}, {arrows->downButton(), "Меньше"}}) {
            QAccessibleInterface *arrow = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(arrow->role(), QAccessible::Button);
            QCOMPARE(arrow->text(QAccessible::Name), direction);
            QCOMPARE(arrow->text(QAccessible::Description), name);
        }

        // Up and Down in the box, within its bounds, no new tab stop.
        d.Type(edit, QString::number(max - 1));
        QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QString::number(max));
        QCOMPARE(spin->valueInterface()->currentValue().toInt(), max);
        QCOMPARE(spin->textInterface()->text(0, spin->textInterface()->characterCount()), QString::number(max));
        d.Type(edit, QString::number(min + 1));
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QString::number(min));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(arrows->upButton()->focusPolicy(), Qt::NoFocus);

        // A screen reader's value goes in as a step would.
        spin->valueInterface()->setCurrentValue(max + 5);
        QCOMPARE(edit->text(), QString::number(max));
        spin->valueInterface()->setCurrentValue(min + 1);
        QCOMPARE(edit->text(), QString::number(min + 1));
        QCOMPARE(arrows->position(), min + 1);
    }

    // The colour swatch is a button named by its caption and described by
    // its colour; Tab reaches it, before the speed box, and Space or Enter
    // open the chooser as a click does, never "Закрыть окно". While it has
    // the focus it shows a dotted mark, and only then.
    void colourSwatchByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void colourSwatchByKeyboard()
    {
        QFETCH(int, key);
        Options d;
        d.Open(Qt::blue);
        ColorSwatch *swatch = d.dialog.colorSwatch();
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(swatch);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QString("Цвет кубиков"));
        QCOMPARE(button->text(QAccessible::Description),
                 QString("Красный 0, зелёный 0, синий 255. Измените цвет? Нажмите на меня!"));
        QVERIFY(button->state().focusable);

        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        QCOMPARE(QApplication::focusWidget(), d.dialog.speedBox());
        const QImage unmarked = swatch->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), swatch);
        QVERIFY(button->state().focused);
        const int whiteDots = FocusMarkDots(swatch->grab().toImage(), unmarked, Qt::white);
        QVERIFY2(whiteDots > (swatch->width() + swatch->height()) / 2, qPrintable(QString::number(whiteDots)));

        d.colourAnswer = QColor(255, 255, 0);
        QTest::keyClick(swatch, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(d.colourStarts.size(), 1);
        QCOMPARE(d.dialog.colorSwatch()->color(), Qt::yellow);
        QVERIFY(d.dialog.isVisible());
        QVERIFY(d.refusals.empty());
        QCOMPARE(button->text(QAccessible::Description),
                 QString("Красный 255, зелёный 255, синий 0. Измените цвет? Нажмите на меня!"));
        // On yellow the dots are black.
        const QImage markedYellow = swatch->grab().toImage();

        // A screen reader's press opens the chooser once the call is over.
        QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(d.colourStarts.size(), 1);
        QTRY_COMPARE(d.colourStarts.size(), 2);

        QTest::keyClick(swatch, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.dialog.speedBox());
        const int blackDots = FocusMarkDots(markedYellow, swatch->grab().toImage(), Qt::black);
        QVERIFY2(blackDots > (swatch->width() + swatch->height()) / 2, qPrintable(QString::number(blackDots)));
        d.dialog.showValues(Qt::blue, 5, 40, 40);
        QCOMPARE(swatch->grab().toImage(), unmarked);
    }

    void spinArrowSteps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("presses"); // u, d: arrow buttons; U, D: keys in the box
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        // Range 1 to 7, position 5.
        // clang-format off
        QTest::newRow("from the typed number up") << "3" << "u" << "4" << 4;
        QTest::newRow("from the typed number down") << "3" << "dd" << "1" << 1;
        QTest::newRow("top end, no wrap") << "7" << "uu" << "7" << 7;
        QTest::newRow("bottom end, no wrap") << "1" << "d" << "1" << 1;
        QTest::newRow("letters: from the position") << "abc" << "u" << "6" << 6;
        QTest::newRow("empty: from the position") << "" << "dd" << "3" << 3;
        QTest::newRow("above the range: from the position") << "9" << "d" << "4" << 4;
        QTest::newRow("below the range: from the position") << "-2" << "u" << "6" << 6;
        QTest::newRow("leading space: from the position") << " 2" << "u" << "6" << 6;
        QTest::newRow("leading zero counts") << "02" << "u" << "3" << 3;
        QTest::newRow("keys in the box") << "2" << "UUD" << "3" << 3;
        // clang-format on
    }
    void spinArrowSteps()
    {
        QFETCH(QString, typed);
        QFETCH(QString, presses);
        QFETCH(QString, shown);
        QFETCH(int, position);
        QWidget window;
        auto *edit = new NumberBox(QString(), &window);
        auto *arrows = new SpinArrows(edit, 1, 7, 5, &window);
        QCOMPARE(arrows->size(), QSize(16, 21));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        for (const QChar press : presses) {
            if (press == u'u')
                QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
            else if (press == u'd')
                QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
            else
                QTest::keyClick(edit, press == u'U' ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(edit->text(), shown);
        QCOMPARE(arrows->position(), position);
    }

    // ---- help viewer ----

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
        HelpViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.page(), 0);
        for (const QChar press : presses)
            QTest::mouseClick(press == u'n' ? viewer.nextButton() : viewer.backButton(), Qt::LeftButton);
        QCOMPARE(viewer.page(), page);
        // One paragraph a line of the page, empty lines included.
        QCOMPARE(viewer.pageText()->toPlainText(), HelpPages().at(page));
        QCOMPARE(viewer.pageText()->document()->blockCount(), HelpPages().at(page).count(u'\n') + 1);
        // A screen reader names the page by its number, and the paging buttons tell it.
        const QString number = QString("Страница %1 из 5").arg(page + 1);
        QCOMPARE(QAccessible::queryAccessibleInterface(viewer.pageText())->text(QAccessible::Name), number);
        for (QPushButton *button : {viewer.backButton(), viewer.nextButton()})
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description), number);
    }

    // Where Qt can, the page turned to is read out, its number first, in its
    // turn; a viewer that is not shown says nothing.
    void aTurnedPageIsReadOut_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("page");
        QTest::newRow("next") << true << 1;
        QTest::newRow("back from the first") << false << 4;
    }
    void aTurnedPageIsReadOut()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QFETCH(bool, forward);
        QFETCH(int, page);
        HelpViewer viewer;
        AnnouncementListener listener;
        viewer.nextButton()->click();
        viewer.backButton()->click();
        QVERIFY(listener.take().isEmpty());
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTest::mouseClick(forward ? viewer.nextButton() : viewer.backButton(), Qt::LeftButton);
        const QList<AnnouncementListener::Heard> heard = listener.take();
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard[0].message, HelpPages().at(page));
        QCOMPARE(heard[0].politeness, QAccessible::AnnouncementPoliteness::Polite);
#else
        QSKIP("Qt before 6.8 has no announcement event; the page's name and the buttons' descriptions tell the page");
#endif
    }

    void pageKeptAfterClosing()
    {
        HelpViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.nextButton()->click();
        viewer.nextButton()->click();
        viewer.closeButton()->click();
        QVERIFY(!viewer.isVisible());
        viewer.show();
        QCOMPARE(viewer.page(), 2);
        QCOMPARE(viewer.pageText()->toPlainText(), HelpPages().at(2));
    }

    void typingKeptUntilPaging()
    {
        HelpViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.pageText()->setFocus();
        viewer.pageText()->moveCursor(QTextCursor::End);
        QTest::keyClicks(viewer.pageText(), " my notes");
        QTest::keyClick(viewer.pageText(), Qt::Key_Return);
        QVERIFY(viewer.isVisible());
        viewer.closeButton()->click();
        viewer.show();
        QCOMPARE(viewer.pageText()->toPlainText(), HelpPages().at(0) + " my notes\n");

        viewer.nextButton()->click();
        viewer.backButton()->click();
        QCOMPARE(viewer.pageText()->toPlainText(), HelpPages().at(0));
        QVERIFY(!HelpPages().join("").contains("notes"));
    }

    // What the picture of the viewer does not show: its title, a page the
    // player may type into, and no scroll bars.
    void viewerManners()
    {
        const HelpViewer viewer;
        QCOMPARE(viewer.windowTitle(), QString("Справка по программе \"Брамвель\""));
        QVERIFY(!viewer.pageText()->isReadOnly());
        QCOMPARE(viewer.pageText()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(viewer.pageText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(viewer.pageText()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // ---- splash ----

    void splashClosesItself()
    {
        bool openWhileShown = false;
        bool escapeIgnored = false;
        SplashScreen splash(200);
        QTimer::singleShot(0, [&] {
            QWidget *shown = QApplication::activeModalWidget();
            openWhileShown = shown == &splash && shown->isVisible();
            if (shown) {
                QTest::keyClick(shown, Qt::Key_Escape);
                escapeIgnored = shown->isVisible();
            }
        });
        splash.exec();
        QVERIFY(openWhileShown);
        QVERIFY(escapeIgnored);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.closeTimer()->isActive());
        QCOMPARE(splash.size(), QSize(400, 300));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        // A window list names it by the game, not by the executable.
        QCOMPARE(splash.windowTitle(), QString("Брамвель"));
        QCOMPARE(splash.picture()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 SplashPicture().convertToFormat(QImage::Format_RGB32));
        // A screen reader reads the picture's words, in the picture and as the window is announced.
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(splash.picture());
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QString("Игра Брамвель"));
        QCOMPARE(picture->text(QAccessible::Description), QString("Автор: Команда разработчиков игры «Брамвель»"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&splash)->text(QAccessible::Description),
                 QString("Игра Брамвель. Автор: Команда разработчиков игры «Брамвель»"));
    }

    void windowsWithoutTitleTakeTheGameName()
    {
        NameUntitledWindowsAfterTheGame();
        QMenu menu;
        menu.addAction("Пункт");
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.windowTitle(), "Брамвель");
        // A window's own title stays.
        GameFixture fixture;
        QString chooserFolder = fixture.state.programDir;
        OptionsDialog options(fixture.game, chooserFolder);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(options.windowTitle(), "Параметры");
    }
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
