#include "windows/ErrorHandler.h"

#include "dialogs/SystemMessageBox.h"
#include "game/GameState.h"
#include "platform/PlatformError.h"

#include <QApplication>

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
    for (const QChar c : text) {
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
    ShowPlainMessageBox(QMessageBox::Critical, core::ProgramTitle, WrappableText(text), QApplication::activeWindow());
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
