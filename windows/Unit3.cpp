/*
 * Shows a fixed set of help texts one page at a time, in a modal dialog with a button to close it
 * and two that leaf back and forward. HelpPage is the only state that picks the text: the leafing
 * handlers change it and wrap it round, then ShowPage copies that page into Memo1. The constructor
 * builds the controls first and fills them last, through FormCreate.
 */
#include "windows/Unit3.h"

#include "platform/WindowFont.h"
#include "resources/Pictures.h"
#include "utils/DialogLayout.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Must equal the number of entries in HelpPages: a larger value lets the index run past the list,
// a smaller one leaves the last pages unreachable.
constexpr int kPageCount = 5;

QPushButton *GlyphButton(const QString &caption, const QImage &glyph, int top, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(8, top, 89, 25);
    button->setIcon(QPixmap::fromImage(WithTransparentWhite(glyph)));
    button->setIconSize(glyph.size());
    return button;
}

// The lines are joined by a bare CR with none after the last, and an empty entry gives a blank
// line. Neighbouring literals with no comma between them are one entry, a paragraph left for the
// memo to wrap; a stray comma would break it.
QString Page(std::initializer_list<const char16_t *> lines)
{
    QStringList joined;
    for (const char16_t *line : lines)
        joined << QString::fromUtf16(line);
    return joined.join(u'\r');
}

} // namespace

// The list is built at the first call and kept until the program ends, so the reference stays
// valid. The order matters, as some sentences run on from one page to the next.
const QStringList &HelpPages()
{
    // clang-format off
    static const QStringList pages = {
        Page({u"Игра \"Брамвель\"",
              u"",
              u"Цель игры: набрать как можно больше очков, уничтожая кубики.",
              u"",
              u"Правила игры:",
              u"Клавиши управления курсором (ВЛЕВО-ВПРАВО) предназначены для перемещения нижнего "
              u"ползунка. С помощью этого перемещения необходимо, чтобы бордовый кубик должен"}),
        Page({u"столкнуться об этот ползунок, следовательно, остановка игры прекращается тогда, когда "
              u"этот кубик не может столкнуться с нижним ползунком (столкнется с нижней границей поля). "
              u"Столкновение бордового кубика с кубиками фигуры дает определенное количество очков, "
              u"высчитывая по формуле:",
              u"          s+v+a*b/300,",
              u"где s - счет игры; v - скорость"}),
        Page({u"движения бордового кубика; a, b - длина и ширина поля. Если кубики фигуры уничтожены, то:",
              u"1) скорость движения бордового кубика увеличится на единицу;",
              u"2) переход в следующий тур;",
              u"3) выдана новая фигура для уничтожения его кубиков;",
              u"4) количество очков будет увеличено, высчитывая по формуле:",
              u"          s+a*b/50."}),
        Page({u"В диалоговом окне \"Параметры\" Вы можете изменить цвет кубиков фигуры, нажав на этот "
              u"текст, изменить скорость бордового кубика, размер поля, длину нижнего ползунка. Нажав "
              u"кнопку \"Выбрать фигуру\", можно выбрать файл \"*Кубик*.игра\" для вставки новой фигуры. "
              u"Эта фигура может быть использована в первом (и последующих) туре игры."}),
        Page({u"Автор этой программы:",
              u"Команда разработчиков игры «Брамвель»",
              u"",
              u"Свойства этой программы:",
              u"Дата создания: 17.12.2026",
              u"Дата изменения: 17.12.2026"}),
    };
    // clang-format on
    return pages;
}

TForm3::TForm3(QWidget *parent) : CentredDialog(parent, SizeableFrame)
{
    setFont(WindowFont(11));
    resize(ClientSize(392, 302, WindowFrame::Sizeable));

    BitBtn1 = GlyphButton(QStringLiteral("Закрыть"), CloseGlyph(), 120, this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(104, 8, 273, 249);
    Memo1->setFont(WindowFont(16));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With no horizontal scroll bar, a word wider than the memo has to break inside, or its end
    // would be cut off.
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memo can be edited, so Tab would otherwise type a tab character and keep the focus from
    // moving on to the buttons.
    Memo1->setTabChangesFocus(true);

    BitBtn2 = GlyphButton(QStringLiteral("Назад"), BackGlyph(), 192, this);
    BitBtn3 = GlyphButton(QStringLiteral("Далее"), NextGlyph(), 232, this);

    Image1 = new QLabel(this);
    const QPixmap picture = QPixmap::fromImage(HelpPicture());
    Image1->setPixmap(picture);
    Image1->setGeometry(16, 8, picture.width(), picture.height());

    setTabOrder(BitBtn1, Memo1);
    setTabOrder(Memo1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm3::BitBtn3Click);

    // Comes last because it ends in ShowPage, which writes into Memo1.
    FormCreate();
}

void TForm3::FormCreate()
{
    setWindowTitle(QStringLiteral("Справка по программе \"Брамвель\""));
    HelpPage = 0;
    ShowPage();
}

void TForm3::BitBtn1Click() { close(); }

// Back from the first page leads to the last: 0 becomes -1, then 4.
void TForm3::BitBtn2Click()
{
    HelpPage = HelpPage - 1;
    if (HelpPage < 0)
        HelpPage = kPageCount - 1;
    ShowPage();
}

// Forward from the last page leads to the first: 4 becomes 5, then 0.
void TForm3::BitBtn3Click()
{
    HelpPage = HelpPage + 1;
    if (HelpPage >= kPageCount)
        HelpPage = 0;
    ShowPage();
}

// Needs HelpPage within 0 to kPageCount - 1, so callers wrap it first. Setting the text also puts
// the cursor back at the start, so a page opens at its top.
void TForm3::ShowPage()
{
    // The whole text is replaced: whatever was typed into the memo is gone.
    Memo1->setPlainText(DisplayText(HelpPages().at(HelpPage)));
}
