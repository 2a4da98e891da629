#include "files/EventLog.h"

#include "platform/Format.h"
#include "platform/TextFile.h"

#include <cstdint>

void PrepareLogFile(const QString &path) { CreateFileIfMissing(path); }

QString NameEnteredLine(const QString &name, const QString &stamp)
{
    return Format(QStringLiteral("%s: %s"), {name, stamp});
}

QString NameMissingLine(const QString &stamp) { return Format(QStringLiteral("ДАННЫЕ НЕ ВВЕДЕНЫ! - %s"), {stamp}); }

QString NewGameLine(int speed, int width, int height)
{
    return Format(QStringLiteral("   Новая игра. Скорость: %d; размер поля: %d*%d"), {speed, width, height});
}

QString PauseLine(int score, int speed, int tour)
{
    return Format(QStringLiteral("   Пауза. Счет: %d; скорость %d; тур: %d"), {score, speed, tour});
}

QString GameEndLine(const QString &reason, int score, int speed, int tour, int width, int height, int archive)
{
    return Format(QStringLiteral("   %s Счет: %d; скорость: %d; тур: %d; размер поля: %d*%d. Файл: %d.игра"),
                  {reason, score, speed, tour, width, height, archive});
}

QString OptionsChangedLine(const QColor &cubeColor, const QString &speedText, int width, int height, int paddle)
{
    const qint64 number = cubeColor.blue() << 16 | cubeColor.green() << 8 | cubeColor.red();
    return Format(QStringLiteral("   Изменение параметров: цвет кубиков: %d; скорость кубика: %s; "
                                 "размер поля: %d*%d; длина нижнего ползунка: %d"),
                  {number, speedText, width, height, paddle});
}

QString FigureChosenLine(const QString &path) { return Format(QStringLiteral("   Выбран файл для игры: %s"), {path}); }

QString WindowClosedLine(const QString &stamp) { return Format(QStringLiteral("   Закрытие окна: %s"), {stamp}); }

QString WindowClosedInGameLine(const QString &stamp, int score, int speed, int tour, int width, int height, int archive)
{
    return Format(QStringLiteral("   Закрытие окна: %s. Счет: %d; скорость: %d; тур: %d; размер поля: %d*%d. "
                                 "Файл: %d.игра"),
                  {stamp, score, speed, tour, width, height, archive});
}
