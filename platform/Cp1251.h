#pragma once
// Windows-1251 is the byte form of every data file the game reads and writes;
// everywhere else text is a QString.
#include <QByteArray>
#include <QString>

// Characters outside Windows-1251 become '?'.
QByteArray ToCp1251(const QString &text);
// Whether the character has a byte of its own in Windows-1251.
bool InCp1251(QChar c);
QString FromCp1251(const QByteArray &bytes);
QString FromCp1251(const char *bytes, qsizetype size);
