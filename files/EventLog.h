#pragma once
// The event log: its name, its creation and the form of every line.
#include <QColor>
#include <QString>

inline const QString LogFileName = QStringLiteral("Брамвель-1.txt");

// Writes an empty log when none lies at `path`.
void PrepareLogFile(const QString &path);

QString NameEnteredLine(const QString &name, const QString &stamp);
QString NameMissingLine(const QString &stamp);
QString NewGameLine(int speed, int width, int height);
QString PauseLine(int score, int speed, int tour);
QString GameEndLine(const QString &reason, int score, int speed, int tour, int width, int height, int archive);
// The cube colour is written as a number 0x00BBGGRR, as the log has always
// had it: blue is 16711680.
QString OptionsChangedLine(const QColor &cubeColor, const QString &speedText, int width, int height, int paddle);
QString FigureChosenLine(const QString &path);
QString WindowClosedLine(const QString &stamp);
QString WindowClosedInGameLine(const QString &stamp, int score, int speed, int tour, int width, int height,
                               int archive);
