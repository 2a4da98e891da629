#include "windows/ErrorHandler.h"

#include "platform/PlatformError.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorText(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Брамвель"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Error texts carry paths and names; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowCurrentException()
{
    try {
        try {
            throw;
        } catch (const PlatformError &error) {
            ShowErrorText(error.text());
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
