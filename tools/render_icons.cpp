// Writes each message icon, as the box paints it (transparent surround over
// the dialog's background), enlarged 8 times to icon-<kind>.png, and all four
// side by side, with their real size below, to icons.png, in the given
// directory (default: current).
#include "resources/MessageIcons.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    constexpr int Scale = 8;
    constexpr int Size = 32 * Scale;
    const QColor background = QApplication::palette().color(QPalette::Window);
    QImage sheet(4 * (Size + 16) + 16, Size + 64, QImage::Format_RGB32);
    sheet.fill(background);
    QPainter sheetPainter(&sheet);
    for (int kind = 0; kind < 4; ++kind) {
        QImage big(Size, Size, QImage::Format_RGB32);
        big.fill(background);
        {
            QPainter p(&big);
            p.drawImage(QRect(0, 0, Size, Size), MessageIconImage(kind));
        }
        const QString name = dir.filePath(QStringLiteral("icon-%1.png").arg(kind));
        if (!big.save(name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        sheetPainter.drawImage(16 + kind * (Size + 16), 16, big);
        sheetPainter.drawImage(16 + kind * (Size + 16), Size + 24, MessageIconImage(kind));
    }
    sheetPainter.end();
    sheet.save(dir.filePath(QStringLiteral("icons.png")));
    return 0;
}
