/*
 * Turns events of the game into single lines of log text and returns them without a line end,
 * leaving the writing to the caller. PrepareLogFile is the exception: it touches the disk and
 * builds no text. Time stamps arrive as finished strings, so nothing here reads a clock. The two
 * name lines start at the margin, while the lines about games, options, figures and closing are
 * indented by three spaces.
 */
#include "files/EventLog.h"

#include "platform/TextFile.h"

#include <cstdint>

void PrepareLogFile(const QString &path) { CreateFileIfMissing(path); }

QString NameEnteredLine(const QString &name, const QString &stamp) { return name + QStringLiteral(": ") + stamp; }

QString NameMissingLine(const QString &stamp) { return QStringLiteral("ДАННЫЕ НЕ ВВЕДЕНЫ! - ") + stamp; }

// The lines with numbers fill their texts in one pass, so a "%1" in a
// player's text (a reason, a speed typed, a path) stays as it is.

QString NewGameLine(int speed, int width, int height)
{
    return QStringLiteral("   Новая игра. Скорость: %1; размер поля: %2*%3")
        .arg(QString::number(speed), QString::number(width), QString::number(height));
}

QString PauseLine(int score, int speed, int tour)
{
    return QStringLiteral("   Пауза. Счет: %1; скорость %2; тур: %3")
        .arg(QString::number(score), QString::number(speed), QString::number(tour));
}

QString GameEndLine(const QString &reason, int score, int speed, int tour, int width, int height, int archive)
{
    // The archive number becomes the name of a game file: 12 is written as "12.игра".
    return QStringLiteral("   %1 Счет: %2; скорость: %3; тур: %4; размер поля: %5*%6. Файл: %7.игра")
        .arg(reason, QString::number(score), QString::number(speed), QString::number(tour), QString::number(width),
             QString::number(height), QString::number(archive));
}

QString OptionsChangedLine(const QColor &cubeColor, const QString &speedText, int width, int height, int paddle)
{
    // Red sits in the lowest byte, the reverse of the usual RRGGBB order, and alpha is dropped.
    // Red 255, green 165, blue 0 gives 165 * 256 + 255 = 42495.
    const qint64 number = cubeColor.blue() << 16 | cubeColor.green() << 8 | cubeColor.red();
    // The speed goes in as the text it was given, without being parsed, so it need not be a
    // number.
    return QStringLiteral("   Изменение параметров: цвет кубиков: %1; скорость кубика: %2; "
                          "размер поля: %3*%4; длина нижнего ползунка: %5")
        .arg(QString::number(number), speedText, QString::number(width), QString::number(height),
             QString::number(paddle));
}

QString FigureChosenLine(const QString &path) { return QStringLiteral("   Выбран файл для игры: ") + path; }

QString WindowClosedLine(const QString &stamp) { return QStringLiteral("   Закрытие окна: ") + stamp; }

QString WindowClosedInGameLine(const QString &stamp, int score, int speed, int tour, int width, int height, int archive)
{
    return QStringLiteral("   Закрытие окна: %1. Счет: %2; скорость: %3; тур: %4; размер поля: %5*%6. Файл: %7.игра")
        .arg(stamp, QString::number(score), QString::number(speed), QString::number(tour), QString::number(width),
             QString::number(height), QString::number(archive));
}
