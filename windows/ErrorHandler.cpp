#include "windows/ErrorHandler.h"

#include "platform/PlatformError.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include <new>

namespace {

// A run this long without a space or a slash may be wider than the box.
constexpr int LongestUnbrokenRun = 30;

} // namespace

QString WrappableText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A break between the halves of a surrogate pair would split a character.
        if (run >= LongestUnbrokenRun && !c.isLowSurrogate())
            shown += BreakPoint;
        shown += c;
        run = c.isSpace() || c == u'/' || c == BreakPoint ? 0 : run + 1;
    }
    return shown;
}

void ShowErrorText(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Брамвель"), WrappableText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Error texts carry paths and names; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    // Like the game's other boxes, a button without the style's picture on it.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

void ShowCurrentException()
{
    try {
        try {
            throw;
        } catch (const PlatformError &error) {
            ShowErrorText(error.text());
        } catch (const std::bad_alloc &) {
            ShowErrorText(QStringLiteral("Недостаточно памяти"));
        } catch (const std::exception &error) {
            ShowErrorText(QString::fromUtf8(error.what()));
        } catch (...) {
            ShowErrorText(QStringLiteral("Неизвестная ошибка"));
        }
    } catch (...) {
        // The report itself failed (out of memory): nothing more can be shown,
        // and nothing may reach the event loop.
    }
}
