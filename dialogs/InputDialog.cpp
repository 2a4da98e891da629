#include "dialogs/InputDialog.h"

#include "dialogs/AccessibleFactory.h"
#include "dialogs/AccessibleLineEdit.h"
#include "dialogs/CentredDialog.h"
#include "dialogs/SystemMessageBox.h"
#include "platform/Cp1251.h"
#include "utils/DialogLayout.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {

// One position holds one character: control characters are not taken, and
// neither is anything that Windows-1251 lacks (the halves of a character
// outside the basic plane included). The game's texts are single-byte, so
// what the player sees in the field is what the log and every later text get.
bool Storable(QChar c) { return c.category() != QChar::Other_Control && InCp1251(c); }

// Every character the field can show, in the case of either rule.
QString ShowableCharacters()
{
    QByteArray bytes;
    for (int b = 0x20; b <= 0xFF; ++b)
        bytes += char(b);
    QString shown;
    for (const QChar c : FromCp1251(bytes))
        if (Storable(c))
            for (const QChar form : {c, c.toUpper(), c.toLower()})
                if (Storable(form))
                    shown += form;
    return shown;
}

class StorableValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return std::all_of(input.cbegin(), input.cend(), Storable) ? Acceptable : Invalid;
    }
};

// The masked edit as a screen reader reads it: the name without the blanks.
class MaskedEditInterface : public AccessibleLineEdit {
public:
    explicit MaskedEditInterface(MaskedEdit *edit) : AccessibleLineEdit(edit) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // While the whole shown text is replaced the field offers no text, so
        // a bridge passes over the line edit's own report of the replacement,
        // blanks and all; the field then tells the characters that changed.
        if (type == QAccessible::TextInterface && edit()->ReplacingShownText())
            return nullptr;
        return AccessibleLineEdit::interface_cast(type);
    }

protected:
    QString readerText() const override { return edit()->HeardText(); }

private:
    MaskedEdit *edit() const { return static_cast<MaskedEdit *>(lineEdit()); }
};

// The one stretch where two texts differ: where it starts, what it held
// and what it holds now (both empty when the texts are equal).
struct Difference {
    int at = 0;
    QString removed;
    QString inserted;
};

Difference DifferenceOf(const QString &before, const QString &after)
{
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    qsizetype endBefore = before.size();
    qsizetype endAfter = after.size();
    while (endBefore > start && endAfter > start && before[endBefore - 1] == after[endAfter - 1]) {
        --endBefore;
        --endAfter;
    }
    return {int(start), before.mid(start, endBefore - start), after.mid(start, endAfter - start)};
}

QString TrimSpaces(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

class InputWindow : public CentredDialog {
public:
    InputWindow(const QString &caption, const QString &prompt, const QString &mask)
        : CentredDialog(nullptr, FixedDialogFrame)
    {
        setWindowTitle(caption);

        // Created first, so it comes first in the tab order: edit, OK, Отмена.
        edit_ = new MaskedEdit(mask, this);
        // A screen reader names the field by the question above it.
        edit_->setAccessibleName(DisplayText(prompt));

        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(WrappedLines(prompt, label->font(), InputWrapWidth).join(u'\n'));
        const QSize labelSize = WrappedLabelSize(prompt, label->font(), InputWrapWidth);
        label->setGeometry(QRect(QPoint(InputLabelLeft, InputLabelTop), labelSize));

        // A masked field shows all its positions at once, so the player can
        // check a long name before OK; a plain field keeps the classic width.
        const int editWidth = mask.isEmpty() ? DialogEditWidth
                                             : std::max(DialogEditWidth, edit_->WidthShowingEveryPosition());
        const InputDialogLayout l = LayoutInputDialog(labelSize, editWidth);
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setGeometry(l.okLeft, l.buttonTop, DialogButtonWidth, DialogButtonHeight);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
        auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
        cancel->setGeometry(l.cancelLeft, l.buttonTop, DialogButtonWidth, DialogButtonHeight);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        // The field's own height, but never down onto the buttons.
        const int editHeight = std::min(edit_->sizeHint().height(), l.buttonTop - l.editTop - 2);
        edit_->setGeometry(l.editLeft, l.editTop, editWidth, editHeight);
        edit_->setFocus();

        setFixedSize(ClientSize(l.windowWidth, l.windowHeight));
    }

    const QString &Accepted() const { return accepted_; }

private:
    void Ok()
    {
        const QString text = TrimSpaces(edit_->Value());
        if (text.isEmpty()) {
            // The prompt goes on taking keys while the warning is open.
            SystemMessageBoxBeside(this, QStringLiteral("Ввод"),
                                   QStringLiteral("Пожалуйста, введите требуемые данные"));
            return;
        }
        accepted_ = text;
        accept();
    }

    MaskedEdit *edit_ = nullptr;
    QString accepted_;
};

} // namespace

MaskedEdit::MaskedEdit(const QString &mask, QWidget *parent) : QLineEdit(parent)
{
    InstallAccessibleInterface<MaskedEdit, MaskedEditInterface>();
    if (mask.isEmpty()) {
        setValidator(new StorableValidator(this));
        return;
    }
    mask_.emplace(mask);
    // Every change goes through the mask; these would go round it.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    ShowModel();
    // Anything that still changed the shown text behind the model's back
    // (a middle-click paste, say) is put back on the next turn of the loop.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (text() != mask_->DisplayText())
            QMetaObject::invokeMethod(this, [this] { ShowModel(); }, Qt::QueuedConnection);
    });
}

QString MaskedEdit::Value() const { return mask_ ? mask_->Text() : text(); }

QString MaskedEdit::HeardText() const { return mask_ ? mask_->FilledText() : text(); }

int MaskedEdit::WidthShowingEveryPosition() const
{
    ensurePolished();
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const QChar c : ShowableCharacters())
        widest = std::max(widest, metrics.horizontalAdvance(c));
    const int positions = mask_ ? mask_->Positions() : int(text().size());
    // The line edit keeps 2 pixels each side of the text and room for the
    // cursor after the last character; the style adds its frame.
    const QMargins margins = textMargins();
    const int inner = qCeil(widest * positions) + 2 * 2 + 1
                      + style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this) + margins.left()
                      + margins.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, sizeHint().height()), this).width();
}

void MaskedEdit::ShowModel()
{
    const int cursor = mask_->Cursor();
    if (text() != mask_->DisplayText()) {
        // A replacement puts the cursor at the end: it is put there first, so
        // that nothing moves while the field offers no text to read.
        setCursorPosition(int(text().size()));
        const QScopedValueRollback replacing(replacingShownText_, true);
        setText(mask_->DisplayText());
    }
    TellChangedCharacters();
    setCursorPosition(cursor);
}

void MaskedEdit::TellChangedCharacters()
{
    const QString before = std::exchange(heard_, HeardText());
    const Difference change = DifferenceOf(before, heard_);
    if (change.removed.isEmpty() && change.inserted.isEmpty())
        return;
    if (change.removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, change.at, change.inserted);
        QAccessible::updateAccessibility(&event);
    } else if (change.inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, change.at, change.removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, change.at, change.removed, change.inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void MaskedEdit::EraseSelection()
{
    const int from = selectionStart();
    mask_->Clear(from, from + int(selectedText().size()));
}

void MaskedEdit::TypeText(const QString &typed)
{
    if (hasSelectedText())
        EraseSelection();
    else
        mask_->SetCursor(cursorPosition());
    for (const QChar c : typed)
        if (Storable(c))
            mask_->Type(c);
    ShowModel();
}

void MaskedEdit::keyPressEvent(QKeyEvent *event)
{
    if (!mask_) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        TypeText(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            copy();
            EraseSelection();
            ShowModel();
        }
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        if (hasSelectedText()) {
            EraseSelection();
        } else {
            mask_->SetCursor(cursorPosition());
            if (event->key() == Qt::Key_Backspace)
                mask_->Backspace();
            else
                mask_->Delete();
        }
        ShowModel();
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !typed.isEmpty() && typed[0].isPrint()) {
        TypeText(typed);
        return;
    }
    // Moving, selecting, copying, Enter and Tab as any line edit does them.
    QLineEdit::keyPressEvent(event);
    if (text() != mask_->DisplayText()) {
        mask_->SetCursor(cursorPosition());
        ShowModel();
    }
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!mask_) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!event->commitString().isEmpty())
        TypeText(event->commitString());
    event->accept();
}

void MaskedEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!mask_ || !hasSelectedText())
        return;
    // The selection's bar is as high as the font's line, and the blanks'
    // underscores lie at its lower edge, drawn in the selection's text colour
    // with the field's white below: they would not be seen. The bar is carried
    // down under them, and the text drawn again over that strip.
    const QFontMetricsF metrics(font());
    const QRectF cursor = inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const QRectF anchor = inputMethodQuery(Qt::ImAnchorRectangle).toRectF();
    const qreal baseline = cursor.top() + metrics.ascent();
    const QRectF ink = metrics.boundingRect(QChar(u'_')).translated(0, baseline);
    const int left = qRound(std::min(cursor.center().x(), anchor.center().x()));
    const int right = qRound(std::max(cursor.center().x(), anchor.center().x()));
    // Down to one row below the underscores, which frames them.
    const QRect strip = QRect(QPoint(left, qFloor(ink.top())), QPoint(right - 1, qCeil(ink.bottom()))) & contentsRect();
    if (strip.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(strip);
    painter.fillRect(strip, palette().brush(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setFont(font());
    const qreal textLeft = cursor.center().x() - metrics.horizontalAdvance(text().left(cursorPosition()));
    painter.drawText(QPointF(textLeft, baseline), text());
}

QString InputDialog(const QString &caption, const QString &prompt, const QString &mask)
{
    InputWindow window(caption, prompt, mask);
    window.exec();
    return window.Accepted();
}
