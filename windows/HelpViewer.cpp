/*
 * Turns through the game's fixed help texts in a dialog of fixed size. The constructor builds the
 * controls, ties the buttons to their slots and shows the first page. Both paging slots move
 * page_, wrap it into range and hand over to showPage, which writes the text and what a screen
 * reader is told. The texts live in one static list, indexed by page_.
 */
#include "windows/HelpViewer.h"

#include "platform/WindowFont.h"
#include "resources/Pictures.h"
#include "utils/DialogLayout.h"

#include <QAccessible>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Must equal the number of entries in HelpPages: a larger value would let showPage index past the
// list, a smaller one would leave the last pages out of reach.
constexpr int kPageCount = 5;

// The buttons share one column, x 8 to 97, left of the page text that starts at 104; only their
// height in it differs. The parent owns the button.
QPushButton *GlyphButton(const QString &caption, const QImage &glyph, int top, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(8, top, 89, 25);
    button->setIcon(QPixmap::fromImage(WithTransparentWhite(glyph)));
    // Without this the style's own icon size would apply, and a larger glyph would be scaled down.
    button->setIconSize(glyph.size());
    return button;
}

// Each array element becomes one line. Literals with no comma between them are one element, so a
// long paragraph stays a single line that the view wraps.
QString Page(std::initializer_list<const char16_t *> lines)
{
    QStringList joined;
    for (const char16_t *line : lines)
        joined << QString::fromUtf16(line);
    return joined.join(u'\n');
}

} // namespace

// Built on the first call and kept, so the reference stays good. Sentences run on from one page to
// the next, as from the first to the second, so the order matters.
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

HelpViewer::HelpViewer(QWidget *parent) : CentredDialog(parent, FixedDialogFrame)
{
    setWindowTitle(QStringLiteral("Справка по программе \"Брамвель\""));
    setFont(WindowFont(11));
    // The client area of a layout made in a sizeable frame, kept in the
    // dialog's fixed one.
    setFixedSize(ClientSize(392, 302, WindowFrame::Sizeable));

    closeButton_ = GlyphButton(QStringLiteral("Закрыть"), CloseGlyph(), 120, this);

    pageText_ = new QPlainTextEdit(this);
    pageText_->setGeometry(104, 8, 273, 249);
    pageText_->setFont(WindowFont(16));
    pageText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With no horizontal scroll bar, a word wider than the view is broken inside rather than lost
    // past the edge.
    pageText_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pageText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page can be typed into, so Tab would otherwise insert a tab and hold the keyboard's
    // focus there.
    pageText_->setTabChangesFocus(true);

    backButton_ = GlyphButton(QStringLiteral("Назад"), BackGlyph(), 192, this);
    nextButton_ = GlyphButton(QStringLiteral("Далее"), NextGlyph(), 232, this);

    picture_ = new QLabel(this);
    const QPixmap picture = QPixmap::fromImage(HelpPicture());
    picture_->setPixmap(picture);
    picture_->setGeometry(16, 8, picture.width(), picture.height());

    setTabOrder(closeButton_, pageText_);
    setTabOrder(pageText_, backButton_);
    setTabOrder(backButton_, nextButton_);

    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(backButton_, &QPushButton::clicked, this, &HelpViewer::showPreviousPage);
    connect(nextButton_, &QPushButton::clicked, this, &HelpViewer::showNextPage);

    // Comes last, as it writes to the page and both paging buttons.
    showPage();
}

void HelpViewer::showPreviousPage()
{
    page_ = page_ - 1;
    // Back from the first page: 0 becomes -1, then 4.
    if (page_ < 0)
        page_ = kPageCount - 1;
    showPage();
}

void HelpViewer::showNextPage()
{
    page_ = page_ + 1;
    // On from the last page: 4 becomes 5, then 0.
    if (page_ >= kPageCount)
        page_ = 0;
    showPage();
}

void HelpViewer::showPage()
{
    // The whole text is replaced: whatever was typed into the page is gone.
    pageText_->setPlainText(HelpPages().at(page_));
    // A screen reader names the page by its number, and a paging button that
    // keeps the focus tells the number of the page it brought.
    const QString number = QStringLiteral("Страница %1 из %2").arg(page_ + 1).arg(kPageCount);
    // page_ counts from 0, so page_ 0 is told as page 1 of 5.
    pageText_->setAccessibleName(number);
    backButton_->setAccessibleDescription(number);
    nextButton_->setAccessibleDescription(number);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Where Qt can, the page the player turned to is read out after what is
    // being said (the paging button's new description, its number), as the
    // player asked for it.
    if (isVisible()) {
        // Made after the new text is set, since it reads the page back from the view. The
        // constructor's call comes while the dialog is hidden and announces nothing.
        QAccessibleAnnouncementEvent turned(pageText_, pageText_->toPlainText());
        QAccessible::updateAccessibility(&turned);
    }
#endif
}
