/*
 * Builds a modal box with three answers and returns the one chosen. ShowMessageBox makes the box
 * on the stack and waits in exec(); the constructor has by then started the sound and laid out the
 * window from the size of the wrapped text. The buttons and reject() all go through Leave(), which
 * hands the answer to exec() as the dialog's result code.
 */
#include "dialogs/MessageBox.h"

#include "resources/MessageIcons.h"
#include "utils/DialogLayout.h"
#include "utils/FileHelpers.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

MessageBoxDialog::MessageBoxDialog(const QString &caption, const QString &text, MessageKind kind)
    : CentredDialog(nullptr, FixedDialogFrame)
{
    setWindowTitle(caption);
    setResult(int(MessageResult::Cancel));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(MessageIconLeft, MessageIconTop, MessageIconSize, MessageIconSize);
    const QImage image = MessageIconImage(int(kind));
    if (!image.isNull())
        icon->setPixmap(QPixmap::fromImage(image));

    // The sound starts before the rest of the box is built. The search also
    // leaves the sound folder current, whether or not the file is there.
    const QString soundPath = MessageSoundPath(kind);
    // An empty path, given for a kind without a sound, skips the search as well, so the current
    // folder then stays as it was.
    if (!soundPath.isEmpty() && FileFound(soundPath))
        sound_.Play(soundPath);

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("text"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(WrappedLines(text, label->font(), MessageWrapWidth).join(u'\n'));
    // Measured with the same font and width as the wrapping above, so that the label fits its
    // lines.
    const QSize labelSize = WrappedLabelSize(text, label->font(), MessageWrapWidth);
    label->setGeometry(QRect(QPoint(MessageLabelLeft, MessageLabelTop), labelSize));

    const MessageBoxLayout l = LayoutMessageBox(labelSize);
    const struct {
        QString caption;
        int left;
        MessageResult result;
    } buttons[] = {{QStringLiteral("Да"), l.yesLeft, MessageResult::Yes},
                   {QStringLiteral("Нет"), l.noLeft, MessageResult::No},
                   {QStringLiteral("Отмена"), l.cancelLeft, MessageResult::Cancel}};
    QPushButton *yes = nullptr;
    // Creation order is also the tab order, and the first button made becomes the default.
    for (const auto &b : buttons) {
        auto *button = new QPushButton(b.caption, this);
        button->setGeometry(b.left, l.buttonTop, DialogButtonWidth, DialogButtonHeight);
        // The result is copied into the handler, because the array is gone once the constructor
        // returns.
        connect(button, &QPushButton::clicked, this, [this, result = b.result] { Leave(result); });
        if (!yes)
            yes = button;
    }
    yes->setDefault(true);
    yes->setFocus();

    setFixedSize(ClientSize(l.windowWidth, l.windowHeight));
}

void MessageBoxDialog::Leave(MessageResult result)
{
    sound_.Stop();
    done(int(result));
}

// QDialog's own version would end the dialog with its Rejected code and pass over Leave().
void MessageBoxDialog::reject() { Leave(MessageResult::Cancel); }

MessageResult ShowMessageBox(const QString &caption, const QString &text, MessageKind kind)
{
    MessageBoxDialog box(caption, text, kind);
    return MessageResult(box.exec());
}
