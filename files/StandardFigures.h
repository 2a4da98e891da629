#pragma once
// The ten built-in figures and their files in the program's directory.
#include <QString>
#include <QStringList>
#include <array>

// Figures 1 to 10, which take the first slots of the figure list.
constexpr int StandardFigureCount = 10;

struct StandardFigure {
    QStringList rows;
    int rewriteBelow; // the file is written anew when it has fewer lines
};

const std::array<StandardFigure, StandardFigureCount> &StandardFigures();
QString StandardFigurePath(const QString &programDir, int figure); // 1 to StandardFigureCount

// Writes each standard figure's file in the program's directory where it is
// missing or has too few lines; returns their paths, figure 1 first.
std::array<QString, StandardFigureCount> PrepareStandardFigures(const QString &programDir);
