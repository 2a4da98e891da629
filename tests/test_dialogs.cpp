// The message box, the input dialog with its masked edit, the player-name
// prompt, the plain system box and the dialogs' geometry.
#include "testsupport/Modal.h"
#include "testsupport/TestSupport.h"
#include "testsupport/Widgets.h"

#include "dialogs/InputDialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/SoundPlayer.h"
#include "dialogs/SystemMessageBox.h"
#include "platform/Sound.h"
#include "resources/MessageIcons.h"
#include "utils/DialogLayout.h"
#include "utils/FileHelpers.h"
#include "windows/NamePrompt.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Whether a shared library whose file name starts so is mapped into this process.
bool LibraryLoaded(const QByteArray &name)
{
    // On Linux this pseudo-file lists the process's memory mappings, with the mapped file's path
    // at the end of a line. If it cannot be opened, the answer is simply false, the same as for a
    // library that is not loaded.
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // Only the part after the last slash is compared, so "libcanberra.so" also matches
    // "libcanberra.so.0" in whatever folder it lies. A mapping without a path has no slash:
    // lastIndexOf gives -1, the whole line is compared, and as it starts with an address it does
    // not match.
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.mid(line.lastIndexOf('/') + 1).startsWith(name))
            return true;
    return false;
}

// What the sound library was asked, one call a line, as the stand-in of
// fakes/canberra.cpp records it. Asking loads the library: only after a box.
QStringList SoundCalls()
{
    using Record = const char *(*)();
    // The static resolve() loads the library, version 0, if it is not loaded yet, and looks up the
    // symbol by name. That side effect is why a test that checks whether the program itself loaded
    // the library must call LibraryLoaded() before this.
    const auto record = reinterpret_cast<Record>(QLibrary::resolve(u"canberra"_s, 0, "fake_canberra_record"));
    // A library without the symbol yields one telling line instead of a call through a null
    // pointer, so the comparison that follows fails with a readable message.
    if (!record)
        return {u"not the stand-in"_s};
    // Skipping empty parts drops the piece after a final line break, so the size of the list is
    // the number of calls recorded.
    return QString::fromUtf8(record()).split(u'\n', Qt::SkipEmptyParts);
}

// Has the stand-in refuse every sound, as a machine without a sound device does.
void RefuseSounds(bool refuse)
{
    using Refuse = void (*)(int);
    // The setting outlasts the test that makes it, so whoever passes true must pass false again
    // before the next test. Without the symbol nothing happens.
    if (const auto set = reinterpret_cast<Refuse>(QLibrary::resolve(u"canberra"_s, 0, "fake_canberra_refuse")))
        set(refuse);
}

// The number of the sound that a "play" call of SoundCalls() started.
QString SoundNumber(const QString &call) { return call.section(u' ', 1, 1); }

// Transparent pixels that cannot be reached from the border through
// transparent ones: holes inside the shapes.
int EnclosedTransparent(const QImage &icon, int *topmostRow = nullptr)
{
    // Clear means fully transparent, alpha 0; a half-transparent pixel would count as part of the
    // shape.
    const auto clear = [&icon](int i, int j) { return qAlpha(icon.pixel(i, j)) == 0; };
    // The size is fixed, so the picture must be 32 x 32, as the message icons are. The first index
    // is the column and the second the row, as in pixel(i, j).
    bool seen[32][32] = {};
    std::vector<std::pair<int, int>> todo;
    // The fill starts from all four edges at once. Each corner is pushed twice, which costs
    // nothing, as the second visit finds it already seen.
    for (int k = 0; k < 32; ++k)
        for (auto [i, j] : {std::pair{k, 0}, std::pair{k, 31}, std::pair{0, k}, std::pair{31, k}})
            todo.push_back({i, j});
    // A flood fill with its own stack instead of recursion. What it marks as seen is the surround;
    // a clear pixel left unmarked at the end is a hole.
    while (!todo.empty()) {
        auto [i, j] = todo.back();
        todo.pop_back();
        // The range tests must stay in front: neighbours are pushed unchecked, so i or j can be -1
        // or 32 here, and only the short-circuit keeps such values from indexing the array or the
        // image.
        if (i < 0 || j < 0 || i > 31 || j > 31 || seen[i][j] || !clear(i, j))
            continue;
        seen[i][j] = true;
        // Only the four side neighbours are followed. A clear pixel that touches the surround just
        // at a corner therefore still counts as enclosed.
        todo.insert(todo.end(), {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}});
    }
    int enclosed = 0;
    // Starts one past the last row, so a picture without holes reports 32 and a check such as "top
    // < 10" cannot pass by accident.
    int top = 32;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            if (clear(i, j) && !seen[i][j]) {
                ++enclosed;
                top = std::min(top, j);
            }
    if (topmostRow)
        *topmostRow = top;
    return enclosed;
}

// Any alpha above 0 counts as filled. The result is also added up as 0 or 1 when the filled pixels
// of a row are counted.
bool Filled(const QImage &icon, int column, int row) { return qAlpha(icon.pixel(column, row)) != 0; }

// A plain sum from 0 for black to 765 for white, unweighted by the eye's sensitivity; it is enough
// to tell a clearly lighter pixel from a darker one.
int Lightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// The ways a test row can leave a dialog: the Return key, a click on either button, or closing the
// window as the title bar would.
enum class Finish { Enter, ClickOk, ClickCancel, Close };

} // namespace

// Lets Finish travel through QVariant, which addColumn and QFETCH need. The macro specialises a
// template in Qt's global scope, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Finish)

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nothing has played before the first box with a sound, so the sound
    // library is not even loaded; that box loads it and names the program.
    void theFirstSoundLoadsTheSoundLibrary()
    {
        // Qt Test runs the slots in the order they are declared, and a library once loaded stays
        // visible to the checks below. This test therefore has to remain the first; a box with a
        // sound shown earlier would make its first check fail.
        const QString sound = MessageSoundPath(MessageKind::Information);
        if (!QFileInfo::exists(sound))
            QSKIP("the desktop's sound theme is not installed");
        QVERIFY(!LibraryLoaded("libcanberra.so"));
        // The handler is set up before the call that opens the box, because ShowMessageBox returns
        // only once the box is left.
        OnModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->close(); });
        // Kind 7 has no sound, so even a box that has been opened and closed must leave the
        // library unloaded.
        ShowMessageBox(u"Без звука"_s, u"Текст"_s, MessageKind(7));
        QVERIFY(!LibraryLoaded("libcanberra.so"));
        OnModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->close(); });
        ShowMessageBox(u"Звук"_s, u"Текст"_s, MessageKind::Information);
        QVERIFY(LibraryLoaded("libcanberra.so"));
        // Asked only now, after the last LibraryLoaded check, since the asking would load the
        // library by itself.
        const QStringList calls = SoundCalls();
        const QString props =
            u"props application.name=Брамвель application.id=ru.bramvel.bramvel application.icon_name=bramvel"_s;
        // The order matters: the context is created and the program's properties are set before
        // anything is played.
        QCOMPARE(calls.mid(0, 2), (QStringList{u"create"_s, props}));
        // The four calls are create, props, play and cancel, one of each. The silent box before
        // has left no trace in the record.
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls[2], u"play "_s + SoundNumber(calls[2]) + u" event.id=dialog-information media.filename="_s
                               + sound + u" media.role=event"_s);
        // The number cancelled must be the number played; otherwise closing the box would leave
        // its sound running.
        QCOMPARE(calls[3], u"cancel "_s + SoundNumber(calls[2]));
    }

    // --- geometry ----------------------------------------------------------

    void messageBoxLayout_data()
    {
        QTest::addColumn<QSize>("label");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("yes");
        // The rows follow from the label's size. Width is label + 70 but at least 280, so 150
        // gives 280 and 400 gives 470. Height is label + 90 but at least 132, so 43 gives 133. The
        // buttons' top is the height less 70.
        QTest::newRow("short line") << QSize(150, 13) << 280 << 132 << 62 << 10;
        QTest::newRow("exactly 280") << QSize(210, 13) << 280 << 132 << 62 << 10;
        // The first width past the minimum: 213 + 70 = 283. The three buttons and their gaps take
        // 245, and the left edge is (283 - 260) / 2 = 11, the half pixel dropped.
        QTest::newRow("just wider") << QSize(213, 13) << 283 << 132 << 62 << 11;
        // The last label height that fits the minimum, 42 + 90 = 132. The next row, one pixel
        // more, moves both the height and the buttons.
        QTest::newRow("label 42 high") << QSize(100, 42) << 280 << 132 << 62 << 10;
        QTest::newRow("label 43 high") << QSize(100, 43) << 280 << 133 << 63 << 10;
        QTest::newRow("five lines") << QSize(400, 65) << 470 << 155 << 85 << 105;
        QTest::newRow("full width") << QSize(600, 13) << 670 << 132 << 62 << 205;
        // A single word wider than the wrap width widens the window beyond what wrapped text can
        // reach: 801 + 70 = 871, and (871 - 260) / 2 gives 305.
        QTest::newRow("one long word") << QSize(801, 13) << 871 << 132 << 62 << 305;
    }
    void messageBoxLayout()
    {
        QFETCH(QSize, label);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, top);
        QFETCH(int, yes);
        const MessageBoxLayout l = LayoutMessageBox(label);
        QCOMPARE(l.windowWidth, width);
        QCOMPARE(l.windowHeight, height);
        QCOMPARE(l.buttonTop, top);
        QCOMPARE(l.yesLeft, yes);
        // The buttons keep one distance whatever the window's width: 75 for a button and 10 for
        // the gap make 85, and twice that is 170.
        QCOMPARE(l.noLeft, yes + 85);
        QCOMPARE(l.cancelLeft, yes + 170);
    }

    void inputDialogLayout_data()
    {
        QTest::addColumn<QSize>("label");
        QTest::addColumn<int>("editWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("ok");
        QTest::addColumn<int>("cancel");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("editLeft");
        QTest::addColumn<int>("editTop");
        // Width is the larger of label + 25 and field + 26, but at least 200. Height is label +
        // 120, the buttons' top is the height less 70, and the field's top is the label's height +
        // 20. Cancel stands 90 to the right of OK.
        QTest::newRow("narrow prompt") << QSize(120, 13) << 121 << 200 << 133 << 15 << 105 << 63 << 40 << 33;
        QTest::newRow("175 wide") << QSize(175, 13) << 121 << 200 << 133 << 15 << 105 << 63 << 40 << 33;
        // The first width past the minimum, 176 + 25 = 201. OK stays at 15, since (201 - 170) / 2
        // drops its half, and the field stays at 40, since (201 - 121) / 2 is exact.
        QTest::newRow("176 wide, odd") << QSize(176, 13) << 121 << 201 << 133 << 15 << 105 << 63 << 40 << 33;
        QTest::newRow("wide prompt") << QSize(375, 13) << 121 << 400 << 133 << 115 << 205 << 63 << 140 << 33;
        // Three lines of 13 make 39, so the height is 39 + 120 = 159, the buttons start at 89 and
        // the field at 59. OK lies at (325 - 170) / 2 = 77.
        QTest::newRow("three lines") << QSize(300, 39) << 121 << 325 << 159 << 77 << 167 << 89 << 102 << 59;
        // A wide field widens the window and stays centred in it.
        QTest::newRow("wide field") << QSize(190, 13) << 300 << 326 << 133 << 78 << 168 << 63 << 13 << 33;
        // Here the prompt decides again: 375 + 25 = 400 is more than 300 + 26. The field is
        // centred at (400 - 300) / 2 = 50.
        QTest::newRow("wide field, wider prompt")
            << QSize(375, 13) << 300 << 400 << 133 << 115 << 205 << 63 << 50 << 33;
    }
    void inputDialogLayout()
    {
        QFETCH(QSize, label);
        QFETCH(int, editWidth);
        const InputDialogLayout l = LayoutInputDialog(label, editWidth);
        // QTEST compares with the column of that name in the current row, so the expected values
        // need no QFETCH of their own.
        QTEST(l.windowWidth, "width");
        QTEST(l.windowHeight, "height");
        QTEST(l.okLeft, "ok");
        QTEST(l.cancelLeft, "cancel");
        QTEST(l.buttonTop, "top");
        QTEST(l.editLeft, "editLeft");
        QTEST(l.editTop, "editTop");
    }

    void unwrappedTextKeepsItsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines") << QStringLiteral("Первая\nВторая") << QStringList{u"Первая"_s, u"Вторая"_s};
        QTest::newRow("empty line between") << QStringLiteral("a\n\nb") << QStringList{u"a"_s, {}, u"b"_s};
        // A break at the very end still opens a line, so the list has a second, empty entry and
        // the label keeps that line's height.
        QTest::newRow("break at the end") << QStringLiteral("a\n") << QStringList{u"a"_s, {}};
        // Empty text is one empty line, not an empty list.
        QTest::newRow("empty") << QString() << QStringList{QString()};
    }
    void unwrappedTextKeepsItsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // Without anything to wrap, the label's lines are the text's own.
        QCOMPARE(WrappedLines(text, QApplication::font(), 600), lines);
    }

    void wrappingBreaksAtWordsWithinTheWidth()
    {
        const QFont font = QApplication::font();
        const QFontMetrics fm(font);
        QStringList words;
        // Multiplying by 7919 and keeping the last three digits scatters the numbers (0, 919, 838
        // ...), so the words differ in width and the lines break at varied places. As 7919 shares
        // no factor with 1000, the 120 words are all different.
        for (int i = 0; i < 120; ++i)
            words << QStringLiteral("слово%1").arg(i * 7919 % 1000);
        const QString text = words.join(u' ');
        const QStringList lines = WrappedLines(text, font, 600);
        // Guards the checks below: if the text fitted on one line, the greedy check in the loop
        // would never run.
        QVERIFY(lines.size() > 3);
        // Nothing lost, nothing added but the breaks.
        QCOMPARE(lines.join(u' '), text);
        // Measures in a rectangle so large, about a million pixels each way, that it cannot limit
        // the text. The result is the text's own width.
        auto width = [&fm](const QString &s) {
            return fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::TextExpandTabs, s).width();
        };
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(width(lines[i]) <= 600, qPrintable(lines[i]));
            // Greedy: the next line's first word would not have fitted.
            if (i + 1 < lines.size())
                QVERIFY(width(lines[i] + u' ' + lines[i + 1].section(u' ', 0, 0)) > 600);
        }
        const QSize size = WrappedLabelSize(text, font, 600);
        // The lower bound shows that the size is that of the filled lines: with words this short
        // and greedy breaking, the widest line must come close to 600.
        QVERIFY(size.width() <= 600 && size.width() > 500);
        QCOMPARE(size.height(),
                 fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft, lines.join(u'\n')).height());
    }

    void singleLongWordIsWiderThanTheWrap()
    {
        const QFont font = QApplication::font();
        // Three hundred wide letters exceed 600 pixels by far and offer no place to break.
        const QString word(300, u'Ж');
        const QStringList lines = WrappedLines(QStringLiteral("до ") + word + QStringLiteral(" после"), font, 600);
        // The word stands alone on its line, uncut. The spaces before and after it become the
        // breaks and vanish, as at any other wrapped place.
        QCOMPARE(lines, (QStringList{u"до"_s, word, u"после"_s}));
        const QSize size = WrappedLabelSize(word, font, 600);
        QVERIFY(size.width() > 600);
        QCOMPARE(size.height(), QFontMetrics(font).height());
    }

    void messageBoxGeometry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("Коротко.");
        QTest::newRow("the game's own") << QStringLiteral("Размер фигуры больше размера поля!\nУвеличьте поле.");
        QTest::newRow("many lines") << QStringLiteral("1\n2\n3\n4\n5\n6");
        // Splitting on an empty separator gives an empty piece, each x, and another empty piece.
        // Joined, that is a row of single letters with a space at both ends, and repeating it puts
        // double spaces at the joints.
        QTest::newRow("wraps") << QString(60, u'x').split(QString()).join(u' ').repeated(4);
        QTest::newRow("long word") << QString(200, u'Щ');
        // Text that would be changed if the label took it for rich text or for a button-like
        // caption with a shortcut; it has to appear character for character.
        QTest::newRow("markup and ampersand") << QStringLiteral("<b>Жирный</b> & <i>нет</i>");
    }
    void messageBoxGeometry()
    {
        QFETCH(QString, text);
        // The dialog is only constructed, never shown, so its geometry must be complete before it
        // opens. Kind 7 has neither picture nor sound.
        MessageBoxDialog box(QStringLiteral("Заголовок"), text, MessageKind(7));
        auto *label = box.findChild<QLabel *>(QStringLiteral("text"));
        QVERIFY(label);
        QCOMPARE(label->text(), WrappedLines(text, label->font(), 600).join(u'\n'));
        // The label starts at 52 because the icon's place takes 10 to 42 and a gap of 10 follows;
        // that place is kept even for a kind without a picture.
        QCOMPARE(label->geometry(), QRect(QPoint(52, 10), WrappedLabelSize(text, label->font(), 600)));
        // The label shows all of its text, as plain text.
        QVERIFY(label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height());
        QCOMPARE(label->textFormat(), Qt::PlainText);

        const MessageBoxLayout l = LayoutMessageBox(label->size());
        // The layout counts the whole window, frame included, while QWidget::size() is the inside
        // only, hence the two subtractions.
        QCOMPARE(box.size(), QSize(l.windowWidth - DialogFrameWidth, l.windowHeight - DialogFrameHeight));
        // Equal minimum and maximum make the dialog's size fixed.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(FindButton(&box, u"Да"_s)->geometry(), QRect(l.yesLeft, l.buttonTop, 75, 25));
        QCOMPARE(FindButton(&box, u"Нет"_s)->geometry(), QRect(l.noLeft, l.buttonTop, 75, 25));
        QCOMPARE(FindButton(&box, u"Отмена"_s)->geometry(), QRect(l.cancelLeft, l.buttonTop, 75, 25));
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("icon"))->geometry(), QRect(10, 10, 32, 32));
        QVERIFY2(ChildrenOutside(&box).isEmpty(), qPrintable(ChildrenOutside(&box).join(u'\n')));
    }

    void inputDialogGeometry_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::newRow("name prompt") << QStringLiteral("В поле ввода введите Ваше имя:");
        QTest::newRow("short") << QStringLiteral("Имя:");
        QTest::newRow("two lines") << QStringLiteral("Первая строка\nи вторая, подлиннее первой строки");
        QTest::newRow("wraps at 700") << QStringLiteral("очень длинная подсказка ").repeated(12);
    }
    void inputDialogGeometry()
    {
        QFETCH(QString, prompt);
        // The checks run while InputDialog waits further down, so the dialog is really open,
        // placed and focused, unlike the message box of the previous test. The prompt is captured
        // by value.
        OnModal<QDialog>([prompt](QDialog *w) {
            QLabel *label = w->findChild<QLabel *>();
            QVERIFY(label);
            QCOMPARE(label->geometry(), QRect(QPoint(10, 10), WrappedLabelSize(prompt, label->font(), 700)));
            QVERIFY(label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height());
            auto *edit = w->findChild<MaskedEdit *>();
            QVERIFY(edit);
            // The name field is wide enough for all its positions.
            QCOMPARE(edit->width(), std::max(121, edit->WidthShowingEveryPosition()));
            const InputDialogLayout l = LayoutInputDialog(label->size(), edit->width());
            QCOMPARE(w->size(), QSize(l.windowWidth - DialogFrameWidth, l.windowHeight - DialogFrameHeight));
            QCOMPARE(w->minimumSize(), w->maximumSize());
            QCOMPARE(FindButton(w, u"OK"_s)->geometry(), QRect(l.okLeft, l.buttonTop, 75, 25));
            QCOMPARE(FindButton(w, u"Отмена"_s)->geometry(), QRect(l.cancelLeft, l.buttonTop, 75, 25));
            QCOMPARE(edit->pos(), QPoint(l.editLeft, l.editTop));
            // Checked on its own, as the buttons' place is derived from the label and not from the
            // field: a field too tall for the font in use would run into them.
            QVERIFY(edit->geometry().bottom() < l.buttonTop);
            QVERIFY2(ChildrenOutside(w).isEmpty(), qPrintable(ChildrenOutside(w).join(u'\n')));
            QVERIFY(CentredOnScreen(w));
            // Edit first in the tab order, with the focus; then OK, Отмена.
            QCOMPARE(QApplication::focusWidget(), edit);
            // Tab is pressed three times to show that the order is a closed ring of field, OK and
            // Отмена, with no other widget taking the focus.
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), FindButton(w, u"OK"_s));
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), FindButton(w, u"Отмена"_s));
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), edit);
            // Leaves the dialog so that the waiting call returns; cancelling is also why the
            // result expected below is an empty string.
            ClickButton(w, u"Отмена"_s);
        });
        QCOMPARE(InputDialog(QStringLiteral("Ввод"), prompt), QString());
    }

    // --- the masked edit -----------------------------------------------------

    void nameMask_data()
    {
        QTest::addColumn<QString>("keys");  // '→' stands for the Right arrow
        QTest::addColumn<QString>("shown"); // while editing
        QTest::addColumn<QString>("value"); // the text read, before trimming
        QTest::addColumn<QString>("heard"); // what a screen reader reads
        // Eighteen spaces: appending them and cutting with left(18) fills any expected value up to
        // the mask's full length.
        const QString pad = QString(18, u' ');
        // clang-format off
        QTest::newRow("иГРОК") << u"иГРОК"_s << u"Игрок_____________"_s << (u"Игрок"_s + pad).left(18) << u"Игрок"_s;
        QTest::newRow("player ONE") << u"player ONE"_s << u"Player one________"_s << (u"Player one"_s + pad).left(18)
                                    << u"Player one"_s;
        QTest::newRow("18 characters") << u"abcdefghijklmnopqr"_s << u"Abcdefghijklmnopqr"_s << u"Abcdefghijklmnopqr"_s
                                       << u"Abcdefghijklmnopqr"_s;
        // The nineteenth key is dropped. It neither replaces the last character nor moves
        // anything.
        QTest::newRow("19th refused") << u"abcdefghijklmnopqrS"_s << u"Abcdefghijklmnopqr"_s << u"Abcdefghijklmnopqr"_s
                                      << u"Abcdefghijklmnopqr"_s;
        // The arrow leaves the first position blank. The capital belongs to that position and not
        // to the first letter typed, so the name stays small throughout.
        QTest::newRow("from the second position") << u"→ВАСЯ"_s << u"_вася_____________"_s << (u" вася"_s + pad).left(18)
                                                  << u" вася"_s;
        // The letter lands in the fourth position after two skipped ones. The gap is read as two
        // spaces, both in the value and aloud, while the blanks after the last character are not
        // read.
        QTest::newRow("gap before the last") << u"a→→b"_s << u"A__b______________"_s << (u"A  b"_s + pad).left(18)
                                             << u"A  b"_s;
        QTest::newRow("digits and marks as typed") << u"1-Й %s"_s << u"1-й %s____________"_s << (u"1-й %s"_s + pad).left(18)
                                                   << u"1-й %s"_s;
        // A typed space is not a blank: the field shows it as a space, and a screen reader gets it
        // as the last character of the text.
        QTest::newRow("a space typed last") << u"ab "_s << u"Ab _______________"_s << (u"Ab "_s + pad).left(18)
                                            << u"Ab "_s;
        // An underscore that was typed looks like a blank but stays an underscore in the value, so
        // the value cannot be won from the shown text by replacing underscores.
        QTest::newRow("an underscore typed") << u"a_b_"_s << u"A_b_______________"_s << (u"A_b_"_s + pad).left(18)
                                             << u"A_b_"_s;
        // What Windows-1251 lacks does not get in: the log holds what the field shows.
        QTest::newRow("outside the code page") << u"a中b€"_s << u"Ab€_______________"_s << (u"Ab€"_s + pad).left(18)
                                               << u"Ab€"_s;
        // A refused character uses up no position. The space between the two refused ones is kept
        // as typed, so the text is "Zo" and a space.
        QTest::newRow("zoë 李") << u"zoë 李"_s << u"Zo _______________"_s << (u"Zo "_s + pad).left(18) << u"Zo "_s;
        // The first position wants a capital, and the micro sign's capital, a Greek letter, is not
        // in Windows-1251, so the first key is refused and the cursor stays. Then a becomes A
        // there, and the second micro sign goes in as it is.
        QTest::newRow("micro sign, whose capital is Greek") << u"µaµ"_s << u"Aµ________________"_s
                                                            << (u"Aµ"_s + pad).left(18) << u"Aµ"_s;
        // clang-format on
    }
    void nameMask()
    {
        QFETCH(QString, keys);
        QWidget window;
        auto *edit = new MaskedEdit(&window);
        window.show();
        edit->setFocus();
        // Keys go to the focused widget, so the window has to be active before typing starts.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The untouched field shows one underscore per position and starts at the first.
        QCOMPARE(edit->text(), QString(18, u'_'));
        QCOMPARE(edit->cursorPosition(), 0);
        for (const QChar c : keys) {
            if (c == u'→')
                Press(Qt::Key_Right);
            else
                Type(QString(c));
        }
        QTEST(edit->text(), "shown");
        QTEST(edit->Value(), "value");
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(field && field->textInterface());
        // The reader's character count ends at the last typed character. With the trailing blanks
        // counted, it would read out up to eighteen underscores or spaces.
        QTEST(field->textInterface()->text(0, field->textInterface()->characterCount()), "heard");
        QTEST(field->text(QAccessible::Value), "heard");
    }

    // Eighteen of the widest characters the name field takes are all seen at
    // once, so the player can check the name before OK; the prompt gives it as shown.
    void nameFieldShowsAllEighteenPositions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // Eighteen letters in alternation. Only the first keeps its capital, so the result is Ш,
        // eight times щш, and a final щ: 1 + 16 + 1 = 18.
        QTest::newRow("wide Cyrillic letters") << u"ШЩ"_s.repeated(9) << u"Ш"_s + u"щш"_s.repeated(8) + u"щ"_s;
        QTest::newRow("the widest sign") << u"‰"_s.repeated(18) << u"‰"_s.repeated(18);
    }
    void nameFieldShowsAllEighteenPositions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        // A check that fails inside the handler leaves only the handler. The flag is set after the
        // checks, so the test also notices a handler that did not run or did not get to its end.
        bool seen = false;
        OnModal<QDialog>([&](QDialog *w) {
            auto *edit = w->findChild<MaskedEdit *>();
            QVERIFY(edit);
            Type(typed);
            QCOMPARE(edit->text(), name);
            // Where the first position lies while the field is not scrolled ...
            edit->setCursorPosition(0);
            // QLineEdit works out its scrolling when it paints, so the rectangle asked for below
            // is right only after a repaint.
            edit->repaint();
            const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            // ... is where it still lies with the cursor after the last one.
            edit->setSelection(0, int(name.size()));
            edit->repaint();
            // An unchanged anchor means that the field has not scrolled; with the cursor's
            // rectangle inside the field as well, all eighteen positions are in view together.
            QCOMPARE(edit->inputMethodQuery(Qt::ImAnchorRectangle).toRect().center().x(), start);
            QVERIFY(edit->rect().contains(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect()));
            QVERIFY2(ChildrenOutside(w).isEmpty(), qPrintable(ChildrenOutside(w).join(u'\n')));
            QVERIFY(CentredOnScreen(w));
            seen = true;
            ClickButton(w, u"OK"_s);
        });
        QCOMPARE(AskPlayerName(), name);
        QVERIFY(seen);
    }

    void maskEditing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("keys"); // keys pressed after typing
        QTest::addColumn<QString>("then");    // typed after the keys
        QTest::addColumn<QString>("shown");
        // Backspace blanks the third position and puts the cursor on it, so the x takes the place
        // of the c.
        QTest::newRow("backspace") << u"abc"_s << QList<int>{Qt::Key_Backspace} << u"x"_s << u"Abx_______________"_s;
        QTest::newRow("backspace at the start")
            << u""_s << QList<int>{Qt::Key_Backspace} << u"x"_s << u"X_________________"_s;
        // Typing replaces what stands at the cursor instead of pushing it on: q takes the place of
        // A, becoming a capital as it is in the first position, and b and c stay.
        QTest::newRow("home overwrites") << u"abc"_s << QList<int>{Qt::Key_Home} << u"q"_s << u"Qbc_______________"_s;
        // Positions are fixed, so deleting leaves a blank and the letters behind it do not move
        // up.
        QTest::newRow("delete leaves a gap")
            << u"abc"_s << QList<int>{Qt::Key_Home, Qt::Key_Delete} << u""_s << u"_bc_______________"_s;
        // After abc the cursor is at 3, two steps left bring it to 1, and the Z replaces b there
        // in small.
        QTest::newRow("left then type") << u"abc"_s << QList<int>{Qt::Key_Left, Qt::Key_Left} << u"Z"_s
                                        << u"Azc_______________"_s;
        // End goes behind the eighteenth position and not behind the last letter, so there is no
        // room left for the d.
        QTest::newRow("end is past the last position")
            << u"abc"_s << QList<int>{Qt::Key_End} << u"d"_s << u"Abc_______________"_s;
        // The key and its modifier are packed into one int, which is possible because Qt keeps
        // their bits apart; the test body takes them apart again.
        QTest::newRow("select all and type")
            << u"abc"_s << QList<int>{int(Qt::Key_A) | int(Qt::ControlModifier)} << u"z"_s << u"Z_________________"_s;
        QTest::newRow("select all and delete")
            << u"abc"_s << QList<int>{int(Qt::Key_A) | int(Qt::ControlModifier), Qt::Key_Delete} << u""_s
            << QString(18, u'_');
    }
    void maskEditing()
    {
        QFETCH(QString, typed);
        QFETCH(QList<int>, keys);
        QFETCH(QString, then);
        QWidget window;
        auto *edit = new MaskedEdit(&window);
        window.show();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Type(typed);
        // Splits the packed int: the bits under the mask are the modifiers and the rest is the
        // key.
        for (int k : keys)
            Press(Qt::Key(k & ~Qt::KeyboardModifierMask), {}, Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
        Type(then);
        QTEST(edit->text(), "shown");
        // The value read always follows what is shown.
        QCOMPARE(edit->Value(), edit->text().replace(u'_', u' '));
    }

    void clickPlacesTheCursor()
    {
        QWidget window;
        auto *edit = new MaskedEdit(&window);
        window.show();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Type(u"абвгде"_s);
        int x = 0;
        // Walks right along the middle of the field until a pixel belongs to cursor position 3.
        // Searching for it keeps the test independent of the font's widths.
        while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) != 3)
            ++x;
        // If position 3 was not met, the loop ends at the field's width, and clicking there would
        // test nothing.
        QVERIFY(x < edit->width());
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
        Type(u"Я"_s);
        // The letter replaced is the fourth, г, as cursor position 3 lies before it. The capital
        // typed turns small outside the first position.
        QCOMPARE(edit->text(), u"Абвяде____________"_s);
    }

    // A screen reader names the prompt's field by its question and reads the
    // name alone: the cursor and the selection within it, each character
    // where the field shows it.
    void promptFieldAsAScreenReaderReadsIt()
    {
        bool seen = false;
        OnModal<QDialog>([&seen](QDialog *w) {
            auto *edit = w->findChild<MaskedEdit *>();
            QVERIFY(edit);
            QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit);
            QVERIFY(field && field->textInterface());
            QAccessibleTextInterface *text = field->textInterface();
            QCOMPARE(field->role(), QAccessible::EditableText);
            QCOMPARE(field->text(QAccessible::Name), u"В поле ввода введите Ваше имя:"_s);
            QVERIFY(field->state().focused && field->state().editable && !field->state().readOnly);
            // The blanks the opening selects are nothing to read.
            QVERIFY(edit->hasSelectedText());
            QCOMPARE(text->characterCount(), 0);
            QCOMPARE(text->selectionCount(), 0);

            Type(u"вАСЯ"_s);
            QCOMPARE(text->text(0, text->characterCount()), u"Вася"_s);
            QCOMPARE(text->cursorPosition(), 4);
            // A cursor on a blank further on is read at the name's end.
            Press(Qt::Key_Right);
            Press(Qt::Key_Right);
            // The field's own cursor does move on over the blanks; only the position reported to
            // the reader is held at the name's length, 4.
            QCOMPARE(edit->cursorPosition(), 6);
            QCOMPARE(text->cursorPosition(), 4);
            edit->selectAll();
            int start = -1;
            int end = -1;
            // Selecting all covers eighteen positions in the field, but the range reported is cut
            // to the name. The -1 values show that the call did fill both in.
            text->selection(0, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, 4));

            // Accessibility rectangles are in screen coordinates, so the field's own rectangle is
            // mapped to the screen before the two are compared.
            const QRect shown(edit->mapToGlobal(QPoint(0, 0)), edit->size());
            int left = shown.left();
            for (int i = 0; i < 4; ++i) {
                const QRect character = text->characterRect(i);
                QVERIFY(shown.contains(character));
                // Each character must start no further left than the previous one ended, which
                // shows that the rectangles follow the text and do not all cover the same place.
                QVERIFY(character.left() >= left);
                // The way back: the point in the middle of a character's rectangle must lead to
                // the same index.
                QCOMPARE(text->offsetAtPoint(character.center()), i);
                left = character.right();
            }
            // Index 4 is the count of characters, one past the last, so there is nothing to give a
            // rectangle for.
            QCOMPARE(text->characterRect(4), QRect());
            seen = true;
            ClickButton(w, u"Отмена"_s);
        });
        QCOMPARE(AskPlayerName(), QString());
        QVERIFY(seen);
    }

    // The underscores of the blanks are seen whether selected or not: in the
    // selection they are drawn in its text colour with its bar on both sides.
    void blanksAreSeenSelectedOrNot_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing typed") << QString();
        QTest::newRow("a name, then blanks") << u"Рыжий"_s;
    }
    void blanksAreSeenSelectedOrNot()
    {
        QFETCH(QString, typed);
        QWidget window;
        auto *edit = new MaskedEdit(&window);
        // At this width no position is scrolled out of sight, so the pictures below show the whole
        // mask.
        edit->resize(edit->WidthShowingEveryPosition(), edit->sizeHint().height());
        window.show();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Type(typed);
        // The underscores' row, and the columns of the blanks' ink, where the
        // field shows no selection (and, without the focus, no cursor).
        edit->clearFocus();
        // The reference picture: the same text without a selection, taken to learn where the
        // underscores lie. The focus is given back right after, as the selected state is to be
        // judged in a focused field.
        const QImage plain = edit->grab().toImage();
        edit->setFocus();
        // Three pixels are cut from each side so that the frame is not taken for an underscore.
        const QRect inside = edit->contentsRect().adjusted(3, 3, -3, -3);
        const auto dark = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        int lineRow = -1;
        QList<int> blanks;
        // Goes upwards from the bottom and stops at the first row with more than ten dark pixels.
        // Underscores lie below the letters and form long lines, so that row is theirs, and the
        // list keeps its columns.
        for (int y = inside.bottom(); y >= inside.top() && lineRow < 0; --y) {
            blanks.clear();
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (dark(plain, x, y))
                    blanks << x;
            if (blanks.size() > 10)
                lineRow = y;
        }
        QVERIFY2(lineRow >= 0, "no underscores where nothing is selected");

        edit->selectAll();
        const QImage selected = edit->grab().toImage();
        const QRgb bar = edit->palette().color(QPalette::Highlight).rgb();
        const QRgb ink = edit->palette().color(QPalette::HighlightedText).rgb();
        int inked = 0;
        for (const int x : std::as_const(blanks)) {
            // The rows directly above and below must be pure bar colour. This proves that the bar
            // surrounds the line, so the line stands out against it.
            QCOMPARE(QColor(selected.pixel(x, lineRow - 1)), QColor(bar));
            QCOMPARE(QColor(selected.pixel(x, lineRow + 1)), QColor(bar));
            // Compared by grey value with some tolerance, since smoothing can shift the exact
            // colour of a thin line. The comparison adds 1 for each column that has the ink.
            inked += qAbs(qGray(selected.pixel(x, lineRow)) - qGray(ink)) < 64;
        }
        // Every column that was dark without the selection must have ink with it; a count short of
        // that means blanks that vanish when selected.
        QCOMPARE(inked, blanks.size());
    }

    // Pasted text and input-method text go through the mask as typed text
    // does, characters Windows-1251 lacks left out.
    void maskPasteAndInputMethodGoThroughTheMask_data()
    {
        QTest::addColumn<bool>("paste"); // else an input method commits the text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The text is cut where the positions end: four letters, a space, six, a hyphen and six
        // make 18, and the rest is dropped. Capitals after the first position become small.
        QTest::newRow("pasted") << true << u"олег ИВАНОВ-ПЕТРОВ-СИДОРОВ"_s << u"Олег иванов-петров"_s;
        // The refused character between the two spaces takes no position, so both spaces stand
        // side by side and the name goes on in small letters.
        QTest::newRow("pasted, outside the code page") << true << u"zoë 李 ВАСЯ"_s << u"Zo  вася__________"_s;
        QTest::newRow("input method") << false << u"иван"_s << u"Иван______________"_s;
        QTest::newRow("input method, outside the code page") << false << u"zoë 李"_s << u"Zo _______________"_s;
    }
    void maskPasteAndInputMethodGoThroughTheMask()
    {
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QWidget window;
        auto *edit = new MaskedEdit(&window);
        window.show();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (paste) {
            QApplication::clipboard()->setText(text);
            // Some platforms give a program no working clipboard. Reading the text back finds that
            // out before a missing paste could be taken for a fault of the mask.
            if (QApplication::clipboard()->text() != text)
                QSKIP("no clipboard on this platform");
            Press(Qt::Key_V, {}, Qt::ControlModifier);
        } else {
            // The event is delivered straight to the field, as an input method would commit
            // finished text, with no key events involved.
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(edit, &event);
        }
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->Value(), QString(shown).replace(u'_', u' '));
    }

    // --- the input dialog ------------------------------------------------------

    void inputDialogFinishes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Finish>("finish");
        QTest::addColumn<QString>("result");
        QTest::newRow("Enter") << u"иГРОК"_s << Finish::Enter << u"Игрок"_s;
        QTest::newRow("OK") << u"player ONE"_s << Finish::ClickOk << u"Player one"_s;
        // The leading spaces occupy the first two positions, so a is typed in the third and stays
        // small. Trimming then takes the spaces at both ends and leaves the two in the middle.
        QTest::newRow("OK keeps inner spaces") << u"  a  b  "_s << Finish::ClickOk << u"a  b"_s;
        // Text that was typed is dropped on cancelling: the result is the same empty string as for
        // an untouched field.
        QTest::newRow("Отмена") << u"Вася"_s << Finish::ClickCancel << QString();
        QTest::newRow("title-bar close") << u"Вася"_s << Finish::Close << QString();
    }
    void inputDialogFinishes()
    {
        QFETCH(QString, typed);
        QFETCH(Finish, finish);
        OnModal<QDialog>([typed, finish](QDialog *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Заголовок"));
            Type(typed);
            switch (finish) {
            case Finish::Enter: Press(Qt::Key_Return); break;
            case Finish::ClickOk: ClickButton(w, u"OK"_s); break;
            case Finish::ClickCancel: ClickButton(w, u"Отмена"_s); break;
            case Finish::Close: w->close(); break;
            }
            // Each of the four ways must hide the dialog at once, before control goes back to the
            // event loop.
            QVERIFY(!w->isVisible());
        });
        QTEST(InputDialog(QStringLiteral("Заголовок"), QStringLiteral("Подсказка:")), "result");
    }

    void inputDialogIgnoresEscape()
    {
        OnModal<QDialog>([](QDialog *w) {
            Type(u"имя"_s);
            Press(Qt::Key_Escape);
            // Plain QDialog closes on Escape, so this has to be prevented on purpose. The Return
            // after it proves that the typed text has survived as well.
            QVERIFY(w->isVisible());
            Press(Qt::Key_Return);
        });
        QCOMPARE(InputDialog(u"Ввод"_s, u"Имя:"_s), u"Имя"_s);
    }

    void okOnBlanksWarnsAndStays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing typed") << QString();
        QTest::newRow("spaces only") << u"    "_s;
    }
    void okOnBlanksWarnsAndStays()
    {
        QFETCH(QString, typed);
        // The starting values are the opposite of what is expected (no warnings, a warning icon,
        // an owner), so a handler that was never called cannot pass the checks at the end.
        struct Seen {
            int warnings = 0;
            QString caption, text;
            QMessageBox::Icon icon = QMessageBox::Warning;
            QMessageBox::StandardButtons buttons;
            bool owned = true;
        };
        // Shared, because the handlers capture the pointer by value and all write to the one
        // record that is read after the dialog has gone.
        auto seen = std::make_shared<Seen>();
        OnModal<QDialog>([typed, seen](QDialog *w) {
            Type(typed);
            // Set up before OK is clicked, since the click opens the warning and comes back only
            // when this handler has dismissed it.
            OnShown<QMessageBox>([seen](QMessageBox *box) {
                ++seen->warnings;
                seen->caption = box->windowTitle();
                seen->text = box->text();
                seen->icon = box->icon();
                seen->buttons = box->standardButtons();
                seen->owned = box->parentWidget() != nullptr;
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            ClickButton(w, u"OK"_s);
            // The refusal leaves the dialog open for another try. It must then be cancelled by
            // hand, or the InputDialog call would not return.
            QVERIFY(w->isVisible());
            ClickButton(w, u"Отмена"_s);
        });
        QCOMPARE(InputDialog(u"Ввод имени"_s, u"Имя:"_s), QString());
        QCOMPARE(seen->warnings, 1);
        // The warning has a caption of its own, different from the dialog's title passed in above.
        QCOMPARE(seen->caption, QStringLiteral("Ввод"));
        QCOMPARE(seen->text, QStringLiteral("Пожалуйста, введите требуемые данные"));
        QCOMPARE(seen->icon, QMessageBox::NoIcon);
        QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!seen->owned);
    }

    // The warning belongs to no window and disables none: the prompt behind
    // it goes on taking keys, and what is typed meanwhile is kept.
    void thePromptTakesKeysWhileTheWarningIsOpen()
    {
        bool warned = false;
        OnModal<QDialog>([&](QDialog *prompt) {
            auto *edit = prompt->findChild<MaskedEdit *>();
            QVERIFY(edit);
            OnShown<QMessageBox>([&](QMessageBox *box) {
                warned = true;
                // The warning has the keys first, as any box that opens.
                QTRY_COMPARE(QApplication::activeWindow(), box);
                // Keys through the window system, which drops them for a
                // window that a modal one blocks.
                for (const QChar c : u"иГРОК"_s)
                    QTest::sendKeyEvent(QTest::Click, prompt->windowHandle(), Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
                // What was typed behind the warning has gone through the mask in the usual way,
                // while the warning is still open.
                QCOMPARE(edit->Value().trimmed(), u"Игрок"_s);
                QVERIFY(box->isVisible());
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            Press(Qt::Key_Return); // nothing typed yet: the warning
            QVERIFY(warned);
            QVERIFY(prompt->isVisible());
            // Asked again after the warning has closed: closing it must neither clear the field
            // nor restore an earlier state.
            QCOMPARE(edit->Value().trimmed(), u"Игрок"_s);
            // Closing the warning gives the keys back to the prompt.
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            Press(Qt::Key_Return);
        });
        QCOMPARE(InputDialog(u"Ввод имени"_s, u"В поле ввода введите Ваше имя:"_s), u"Игрок"_s);
        QVERIFY(warned);
    }

    void systemMessageBoxShowsPlainText()
    {
        QString shown;
        // Rich text and a present icon are the wrong answers, so the checks fail if the handler
        // never runs.
        Qt::TextFormat format = Qt::RichText;
        bool buttonIcon = true;
        OnModal<QMessageBox>([&](QMessageBox *box) {
            shown = box->text();
            format = box->textFormat();
            buttonIcon = !box->button(QMessageBox::Ok)->icon().isNull();
            Press(Qt::Key_Return);
        });
        SystemMessageBox(u"Ошибка"_s, u"Строка <b>1</b>\nстрока 2"_s);
        QCOMPARE(shown, u"Строка <b>1</b>\nстрока 2"_s);
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(!buttonIcon); // no picture anywhere in a plain box
    }

    // --- the player-name prompt --------------------------------------------------

    // The prompt's mask: the first letter capital, the rest small, eighteen
    // positions, and only what the log's code page holds; the answer trimmed.
    void askPlayerName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Finish>("finish");
        QTest::addColumn<QString>("name");
        QTest::newRow("entered") << u"иГРОК"_s << Finish::Enter << u"Игрок"_s;
        // A percent sign passes as ordinary text; a name treated as a format string on its way
        // would come back changed.
        QTest::newRow("percent in the name") << u"%s%d"_s << Finish::ClickOk << u"%s%d"_s;
        // The ö and the Ω are dropped, which leaves "Jrg" and the space between them; trimming
        // removes that space.
        QTest::newRow("letters the log cannot hold are not taken") << u"jörg Ω"_s << Finish::Enter << u"Jrg"_s;
        // Dropped are Ü, the tab, the emoji and the Chinese character, while both spaces stay.
        // Five letters, two spaces and the eleven characters of "василий-ива" fill the eighteen
        // positions, and the rest does not get in.
        QTest::newRow("a tab, a character beyond the BMP, Chinese, then too many letters")
            << u"jÜRGEN\t😀 中 ВАСИЛИЙ-ИВАНОВИЧ"_s << Finish::Enter << u"Jrgen  василий-ива"_s;
        QTest::newRow("cancelled") << u"Вася"_s << Finish::ClickCancel << QString();
        QTest::newRow("closed") << QString() << Finish::Close << QString();
    }
    void askPlayerName()
    {
        QFETCH(QString, typed);
        QFETCH(Finish, finish);
        OnModal<QDialog>([&](QDialog *w) {
            QCOMPARE(w->windowTitle(), u"Ввод имени"_s);
            QCOMPARE(w->findChild<QLabel *>()->text(), u"В поле ввода введите Ваше имя:"_s);
            Type(typed);
            switch (finish) {
            case Finish::Enter: Press(Qt::Key_Return); break;
            case Finish::ClickOk: ClickButton(w, u"OK"_s); break;
            case Finish::ClickCancel: ClickButton(w, u"Отмена"_s); break;
            case Finish::Close: w->close(); break;
            }
        });
        QTEST(AskPlayerName(), "name");
    }

    // --- the message box --------------------------------------------------------

    void messageBoxResults_data()
    {
        // The three kinds of action are applied in this order: keys, then the click, then the
        // close. A row uses only those it needs and leaves the others empty or false.
        QTest::addColumn<QList<int>>("keys"); // pressed where the focus is
        QTest::addColumn<QString>("click");   // then this button, if any
        QTest::addColumn<bool>("close");      // or the title-bar close
        QTest::addColumn<MessageResult>("result");
        const MessageResult yes = MessageResult::Yes, no = MessageResult::No, cancel = MessageResult::Cancel;
        QTest::newRow("Enter at once") << QList<int>{Qt::Key_Return} << QString() << false << yes;
        QTest::newRow("Да") << QList<int>{} << u"Да"_s << false << yes;
        QTest::newRow("Нет") << QList<int>{} << u"Нет"_s << false << no;
        QTest::newRow("Отмена") << QList<int>{} << u"Отмена"_s << false << cancel;
        // Closing by the title bar counts as Отмена and not as Нет.
        QTest::newRow("title-bar close") << QList<int>{} << QString() << true << cancel;
        QTest::newRow("Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << QString() << false << no;
        // The last key is the keypad's Enter, which Qt reports as a key different from Return;
        // both must press the focused button.
        QTest::newRow("Tab, Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter} << QString() << false
                                         << cancel;
        // Result No can come only from the click, so Escape has neither closed the box nor chosen
        // an answer.
        QTest::newRow("Escape does nothing") << QList<int>{Qt::Key_Escape} << u"Нет"_s << false << no;
    }
    void messageBoxResults()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, click);
        QFETCH(bool, close);
        // One kind with picture and sound and one without either: the answers must not depend on
        // the kind.
        for (MessageKind kind : {MessageKind(2), MessageKind(7)}) {
            OnModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
                QCOMPARE(box->windowTitle(), u"Заголовок"_s);
                QVERIFY(CentredOnScreen(box));
                QCOMPARE(QApplication::focusWidget(), FindButton(box, u"Да"_s));
                // The focus alone would answer Return here, but the default mark is checked too,
                // since it is a separate property of the button.
                QVERIFY(FindButton(box, u"Да"_s)->isDefault());
                for (int k : keys)
                    Press(Qt::Key(k));
                if (!click.isEmpty()) {
                    // The box must have survived the keys. For the Escape row this is the actual
                    // check.
                    QVERIFY(box->isVisible());
                    ClickButton(box, click);
                }
                if (close)
                    box->close();
            });
            QTEST(ShowMessageBox(u"Заголовок"_s, u"Текст"_s, kind), "result");
            // However the box is left, its sound stops with it.
            if (kind == MessageKind(2) && QFileInfo::exists(MessageSoundPath(kind))) {
                // Only the last two entries are looked at, because the record goes on growing
                // through all the tests run before in this process.
                const QStringList calls = SoundCalls();
                QVERIFY(calls.size() >= 2);
                QVERIFY2(calls.at(calls.size() - 2).startsWith(u"play "_s), qPrintable(calls.join(u" | ")));
                QCOMPARE(calls.last(), u"cancel "_s + SoundNumber(calls.at(calls.size() - 2)));
            }
        }
    }

    // The theme's sound file of each message kind.
    static void AddThemeSoundRows()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("themeFile");
        QTest::newRow("error") << 0 << u"dialog-error.oga"_s;
        QTest::newRow("warning") << 1 << u"dialog-warning.oga"_s;
        QTest::newRow("information") << 2 << u"dialog-information.oga"_s;
        QTest::newRow("question") << 3 << u"window-question.oga"_s;
    }

    void soundOfEveryKindIsFound_data() { AddThemeSoundRows(); }
    void soundOfEveryKindIsFound()
    {
        // The theme links some of its sounds to others; the search, which
        // takes plain files only, must still find every sound the theme has.
        QFETCH(int, kind);
        QFETCH(QString, themeFile);
        const QString theme = SystemSoundFolder + u'/' + themeFile;
        const QString path = MessageSoundPath(MessageKind(kind));
        // Links are resolved on both sides: the search may return the target of a link, while the
        // theme's name is the link itself. If the theme lacks the file, both sides are empty.
        QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(theme).canonicalFilePath());
        QCOMPARE(FileFound(path), QFileInfo::exists(theme));
        // The box looks for it in the theme's folder.
        QCOMPARE(MessageSoundFolder(MessageKind(kind)),
                 QFileInfo(SystemSoundFolder).isDir() ? SystemSoundFolder : u""_s);
    }

    void messageBoxSoundOfEachKind_data()
    {
        AddThemeSoundRows();
        QTest::newRow("kind 4") << 4 << QString();
        QTest::newRow("kind 255") << 255 << QString();
    }
    void messageBoxSoundOfEachKind()
    {
        // The box plays the theme's file of its kind, as an event, or nothing;
        // a file the theme lacks leaves it silent. Either way it is shown as
        // usual, and the sound plays while it is open.
        QFETCH(int, kind);
        QFETCH(QString, themeFile);
        const QString theme = themeFile.isEmpty() ? QString() : SystemSoundFolder + u'/' + themeFile;
        if (!theme.isEmpty() && !QFileInfo::exists(theme))
            QSKIP("the desktop's sound theme is not installed");
        // Remembers how long the record already is, so that only this box's calls are compared.
        // The library is asked only if it is loaded, as asking would load it and hide whether the
        // box did so.
        const qsizetype before = LibraryLoaded("libcanberra.so") ? SoundCalls().size() : 0;
        QStringList whileOpen;
        OnModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
            QVERIFY(box->isVisible());
            // The same care as above: for a silent kind run alone the library must still be
            // absent, and the list then stays empty.
            if (LibraryLoaded("libcanberra.so"))
                whileOpen = SoundCalls().mid(before);
        });
        ShowMessageBox(u"Звук"_s, u"Текст"_s, MessageKind(kind));
        if (theme.isEmpty()) {
            QCOMPARE(whileOpen, QStringList());
            return;
        }
        // Either create, props and play, or play alone when the library has been used before. No
        // cancel is among them, as the record is read while the box is open.
        QCOMPARE(whileOpen.size(), before == 0 ? 3 : 1); // the first sound also makes the library's context
        const QString play = whileOpen.last();
        // The event's name comes from the file that is really played. Where the theme's file is a
        // link, that is the base name of its target.
        const QString file = QFileInfo(theme).canonicalFilePath();
        QCOMPARE(play, u"play "_s + SoundNumber(play) + u" event.id="_s + QFileInfo(file).completeBaseName()
                           + u" media.filename="_s + file + u" media.role=event"_s);
    }

    void messageBoxSilentWithoutSoundDevice()
    {
        // The library cannot play here; the box is shown all the same, with
        // no error anywhere, and nothing is left to stop.
        const QString sound = MessageSoundPath(MessageKind::Information);
        if (!QFileInfo::exists(sound))
            QSKIP("the desktop's sound theme is not installed");
        // The library is loaded by now: the stand-in can be told to refuse.
        OnModal<MessageBoxDialog>([](MessageBoxDialog *box) { box->close(); });
        ShowMessageBox(u"Сообщение"_s, u"Звук"_s, MessageKind::Information);
        RefuseSounds(true);
        // Counted after the warm-up box, so that only the calls of the refused box remain below.
        const qsizetype before = SoundCalls().size();
        bool shown = false;
        QStringList otherWindows;
        OnModal<MessageBoxDialog>([&](MessageBoxDialog *box) {
            shown = box->isVisible();
            // Looks through every top-level window of the program, so an error box would be
            // noticed whoever opened it; class and title are kept for the failure message.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != box && w->isVisible())
                    otherWindows << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
            ClickButton(box, u"Нет"_s);
        });
        const MessageResult result = ShowMessageBox(u"Сообщение"_s, u"Без звука"_s, MessageKind::Information);
        // Set back before the checks, because a failing check leaves the function at once and the
        // refusal would then reach the tests that follow.
        RefuseSounds(false);
        QCOMPARE(result, MessageResult::No);
        QVERIFY(shown);
        QCOMPARE(otherWindows, QStringList());
        const QStringList calls = SoundCalls().mid(before);
        // One attempt and no cancel: a sound that was refused has no number to stop.
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls[0].startsWith(u"play "_s), qPrintable(calls[0]));
        // Stopping a sound that never played, or one already stopped, is harmless.
        StopEventSound(0);
        StopEventSound(PlayEventSound(sound));
    }

    // --- the icons ---------------------------------------------------------------

    static void AddIconRows()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file"); // in resources/message-icons/, "" for none
        QTest::newRow("error") << 0 << u"error.png"_s;
        QTest::newRow("warning") << 1 << u"warning.png"_s;
        QTest::newRow("information") << 2 << u"information.png"_s;
        QTest::newRow("question") << 3 << u"question.png"_s;
    }

    // The box shows its kind's picture at 32 x 32, its white surround left
    // out: the box's own background shows there.
    void messageBoxIcons_data()
    {
        AddIconRows();
        // Kinds outside 0 to 3 are accepted and simply have no picture; an empty file name marks
        // them in the test body.
        QTest::newRow("kind 7") << 7 << QString();
        QTest::newRow("kind 255") << 255 << QString();
    }
    void messageBoxIcons()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        MessageBoxDialog box(u"Заголовок"_s, u"Текст"_s, MessageKind(kind));
        QLabel *label = box.findChild<QLabel *>(QStringLiteral("icon"));
        QVERIFY(label);
        const QPixmap pixmap = label->pixmap();
        QCOMPARE(pixmap.isNull(), file.isEmpty());
        if (file.isEmpty()) {
            // A kind without a picture has no sound either, so for such a kind the test ends here.
            QCOMPARE(MessageSoundPath(MessageKind(kind)), QString());
            return;
        }
        // The macro is a string literal with the folder's path, which the compiler joins with the
        // slash. The expected picture is read from the source file and not through the program's
        // own code.
        const QImage picture = QImage(QStringLiteral(BRAMVEL_MESSAGE_ICONS "/") + file);
        QCOMPARE(picture.size(), QSize(32, 32));
        // Both are brought to one format first, since QImage's comparison is meant to judge the
        // pixels and not how each image happens to store them.
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32),
                 picture.convertToFormat(QImage::Format_ARGB32));

        // The label is painted as on the screen, so this also finds scaling, an offset or a
        // background of its own, which the pixmap alone would not show.
        const QImage shown = label->grab().toImage();
        QCOMPARE(shown.size(), QSize(32, 32));
        const QRgb background = box.palette().color(QPalette::Window).rgb();
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                const QRgb p = picture.pixel(x, y);
                // A transparent pixel must show the box's window colour and any other the
                // picture's own colour. Blending need not be considered, as the pictures have no
                // half-transparent pixels.
                QCOMPARE(QColor(shown.pixel(x, y)), QColor(qAlpha(p) == 0 ? background : p));
            }
    }

    void iconShapes_data() { AddIconRows(); }
    void iconShapes()
    {
        QFETCH(int, kind);
        const QImage icon = MessageIconImage(kind).convertToFormat(QImage::Format_ARGB32);
        // Every pixel is either left out or drawn whole; the bottom-left one is out.
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                QVERIFY(qAlpha(icon.pixel(x, y)) == 0 || qAlpha(icon.pixel(x, y)) == 255);
        // The corner at column 0, row 31 belongs to the surround, so a picture that was never cut
        // out would fail here.
        QCOMPARE(qAlpha(icon.pixel(0, 31)), 0);
        // Only the surround is left out: inside the shapes light is near-white,
        // but for the highlight near the top of the question bubble.
        int top = 0;
        // Counts the clear pixels that the surround does not reach. They would be spots where the
        // box's background shows through the middle of the shape.
        const int enclosed = EnclosedTransparent(icon, &top);
        if (kind == 3) {
            // The question bubble has such a hole at its highlight, of at most twelve pixels; a
            // larger one would mean that parts of the bubble itself were cut out.
            QVERIFY(enclosed > 0 && enclosed <= 12);
            QVERIFY(top < 10);
        } else {
            QCOMPARE(enclosed, 0);
        }
        // The middle of each picture must be drawn, which rules out an image that is empty or cut
        // out altogether.
        QVERIFY(Filled(icon, 16, 16));
    }

    void iconPicturesStandUpright()
    {
        // The disc: lighter at its upper left than at its lower right, red.
        const QImage error = MessageIconImage(0);
        // Two points on opposite sides of the disc's middle. Comparing them tells the direction of
        // the shading, so a picture turned or mirrored top to bottom fails.
        const QRgb upperLeft = error.pixel(7, 12);
        const QRgb lowerRight = error.pixel(24, 20);
        QVERIFY(Lightness(upperLeft) > Lightness(lowerRight));
        QVERIFY(qRed(lowerRight) > 2 * qGreen(lowerRight) && qRed(lowerRight) > 2 * qBlue(lowerRight));

        // The triangle stands on its base: narrow at the top, wide at the bottom.
        const QImage warning = MessageIconImage(1);
        // Counts the filled pixels of one row, which stands for the shape's width there.
        auto rowSpan = [&warning](int row) {
            int n = 0;
            for (int i = 0; i < 32; ++i)
                n += Filled(warning, i, row);
            return n;
        };
        // Near the top the triangle must be less than a quarter as wide as near its base; upside
        // down, the relation would be the reverse.
        QVERIFY(rowSpan(3) * 4 < rowSpan(26));
        QVERIFY(rowSpan(26) > 20);
        // Its shadow is dark blue, beyond its right side.
        const QRgb shadow = warning.pixel(30, 28);
        // Blue must lead red by more than 40, and the sum of the three channels must stay under
        // 300 of 765. This tells the shadow from the yellow sign and from a light surround.
        QVERIFY(qBlue(shadow) > qRed(shadow) + 40 && Lightness(shadow) < 300);

        // The bubbles' tails point down from the middle of the lower edge.
        for (int kind : {2, 3}) {
            const QImage bubble = MessageIconImage(kind);
            // Rows count downwards, so the largest row index with a filled pixel is the lowest
            // point of the bubble, the tip of its tail.
            int lowest = 0;
            for (int i = 0; i < 32; ++i)
                for (int j = 0; j < 32; ++j)
                    if (Filled(bubble, i, j))
                        lowest = std::max(lowest, j);
            // The tip has to come within the last three of the 32 rows; a bubble standing on its
            // head could still pass this, which is why the columns are checked next.
            QVERIFY(lowest >= 29);
            // All filled pixels of that lowest row must lie in the ten middle columns. A wide
            // round edge at the bottom would spill over them, so only a narrow tail passes.
            for (int i = 0; i < 32; ++i)
                if (Filled(bubble, i, lowest))
                    QVERIFY2(i >= 11 && i <= 20, qPrintable(QString::number(i)));
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The include after it is there because a
// class with Q_OBJECT is defined in this source file, so its generated meta-object code has to be
// compiled along with it.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
