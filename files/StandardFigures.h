#pragma once
// The ten built-in figures and their files in the program's directory.
#include <QString>
#include <QStringList>
#include <array>

struct StandardFigure {
    QStringList rows;
    int rewriteBelow; // the file is written anew when it has fewer lines
};

const std::array<StandardFigure, 10> &StandardFigures();
QString StandardFigurePath(int figure); // 1 to 10

void PrepareStandardFigures();
