/*
 * Holds the built-in figures as rows of digits and makes sure that each has a usable file in the
 * program's directory. PrepareStandardFigures walks the table from StandardFigures, asks
 * StandardFigurePath for each file's name and writes the rows where the file is missing or too
 * short. The table is constant and shared; the state that lasts between starts is the files
 * themselves. A figure's place in the table, the number in its file name and its place in the
 * returned paths must agree, so reordering the table changes which rows are written under which
 * name.
 */
#include "files/StandardFigures.h"

#include "platform/FileSystem.h"
#include "platform/TextFile.h"

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept. Slot 0 holds figure 1. Widths and heights differ between figures: figure 1 is 20
// wide and 9 high, figure 2 is 10 by 10. The number after the rows must not exceed the number of
// rows, or a freshly written file would count as too short and be written again on each start; it
// may be smaller, as in figure 8. Raising StandardFigureCount without adding a figure still
// compiles and leaves an entry with no rows and a limit of 0.
const std::array<StandardFigure, StandardFigureCount> &StandardFigures()
{
    // Every line of a figure has the same length; "2" is a cube.
    // clang-format off
    static const std::array<StandardFigure, StandardFigureCount> figures = {{
        {{ // figure 1
             QStringLiteral("00022222222222222000"),
             QStringLiteral("22200200200200200222"),
             QStringLiteral("00000000022000000000"),
             QStringLiteral("00000000022000000000"),
             QStringLiteral("00000000000000000000"),
             QStringLiteral("00000000022000000000"),
             QStringLiteral("00000000022000000000"),
             QStringLiteral("22200200200200200222"),
             QStringLiteral("00022222222222222000"),
         },
         9},
        {{ // figure 2
             QStringLiteral("0200000020"),
             QStringLiteral("2002002002"),
             QStringLiteral("0000220000"),
             QStringLiteral("0000200000"),
             QStringLiteral("0200020200"),
             QStringLiteral("0020200020"),
             QStringLiteral("0000020000"),
             QStringLiteral("0000220000"),
             QStringLiteral("2002002002"),
             QStringLiteral("0200000020"),
         },
         10},
        {{ // figure 3
             QStringLiteral("00002000000020000"),
             QStringLiteral("00020200000202000"),
             QStringLiteral("00020200000202000"),
             QStringLiteral("00200020002000200"),
             QStringLiteral("00200020002000200"),
             QStringLiteral("00200020002000200"),
             QStringLiteral("02222222022222220"),
             QStringLiteral("02000002020000020"),
             QStringLiteral("02000002020000020"),
             QStringLiteral("20000000200000002"),
             QStringLiteral("20000000200000002"),
             QStringLiteral("02000002020000020"),
             QStringLiteral("02000002020000020"),
             QStringLiteral("02222222022222220"),
             QStringLiteral("00200020002000200"),
             QStringLiteral("00200020002000200"),
             QStringLiteral("00200020002000200"),
             QStringLiteral("00020200000202000"),
             QStringLiteral("00020200000202000"),
             QStringLiteral("00002000000020000"),
         },
         20},
        {{ // figure 4
             QStringLiteral("00000000222200000000"),
             QStringLiteral("00000022000022000000"),
             QStringLiteral("00002200000000220000"),
             QStringLiteral("00020000000000002000"),
             QStringLiteral("00202000000000020200"),
             QStringLiteral("00200200000000200200"),
             QStringLiteral("02000020000002000020"),
             QStringLiteral("02000002000020000020"),
             QStringLiteral("20000000200200000002"),
             QStringLiteral("20000000022000000002"),
             QStringLiteral("20000000022000000002"),
             QStringLiteral("20000000200200000002"),
             QStringLiteral("02000002000020000020"),
             QStringLiteral("02000020000002000020"),
             QStringLiteral("00200200000000200200"),
             QStringLiteral("00202000000000020200"),
             QStringLiteral("00020000000000002000"),
             QStringLiteral("00002200000000220000"),
             QStringLiteral("00000022000022000000"),
             QStringLiteral("00000000222200000000"),
         },
         20},
        {{ // figure 5
             QStringLiteral("20000000020000000000000000000000"),
             QStringLiteral("20000000220000000000000000000000"),
             QStringLiteral("20000000220000000000000000000000"),
             QStringLiteral("20000002020222220202220000022220"),
             QStringLiteral("20000020020200000220002000200002"),
             QStringLiteral("20000200020200000200000202000002"),
             QStringLiteral("20002000020200000200000200000222"),
             QStringLiteral("20020000020200000200000200222002"),
             QStringLiteral("20200000020200000200000202000002"),
             QStringLiteral("22000000020200000200000202000002"),
             QStringLiteral("22000000020200000220002002000022"),
             QStringLiteral("20000000020200000202220000222202"),
             QStringLiteral("00000000000000000200000000000000"),
             QStringLiteral("00000000000000000200000000000000"),
             QStringLiteral("00000000000000000200000000000000"),
         },
         15},
        {{ // figure 6
             QStringLiteral("000002222222000000"),
             QStringLiteral("000222200002222000"),
             QStringLiteral("002222000000222200"),
             QStringLiteral("022200000000002220"),
             QStringLiteral("022000000000000220"),
             QStringLiteral("222000000000000022"),
             QStringLiteral("220000000000000000"),
             QStringLiteral("220000000000000000"),
             QStringLiteral("220000000000000000"),
             QStringLiteral("222000000000000022"),
             QStringLiteral("022000000000000220"),
             QStringLiteral("022200000000002220"),
             QStringLiteral("002222000000222200"),
             QStringLiteral("000222200002222000"),
             QStringLiteral("000002222222000000"),
         },
         15},
        {{ // figure 7
             QStringLiteral("2222222222222222222"),
             QStringLiteral("0200200202020020020"),
             QStringLiteral("0020020022200200200"),
             QStringLiteral("0002002002002002000"),
             QStringLiteral("0000200202020020000"),
             QStringLiteral("0000020022200200000"),
             QStringLiteral("0000002002002000000"),
             QStringLiteral("0000000202020000000"),
             QStringLiteral("0000000022200000000"),
             QStringLiteral("0000000002000000000"),
         },
         10},
        {{ // figure 8
             QStringLiteral("2222222222222222222222222"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
             QStringLiteral("2002002002002002002002002"),
         },
         9},
        {{ // figure 9
             QStringLiteral("2222222222222222222"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("2222222222222222222"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("2222222222222222222"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("2222222222222222222"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("2222222222222222222"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("0000000002000000000"),
             QStringLiteral("2222222222222222222"),
         },
         16},
        {{ // figure 10
             QStringLiteral("0002000022200"),
             QStringLiteral("0022000200020"),
             QStringLiteral("0202002000022"),
             QStringLiteral("2002002000202"),
             QStringLiteral("0002002000202"),
             QStringLiteral("0002002002002"),
             QStringLiteral("0002002002002"),
             QStringLiteral("0002002020002"),
             QStringLiteral("0002002020002"),
             QStringLiteral("0002002200002"),
             QStringLiteral("0002000200020"),
             QStringLiteral("0002000022200"),
         },
         12},
    }};
    // clang-format on
    return figures;
}
// Joins the path without checking the number or looking at the disk. "/opt/game" and 3 give
// "/opt/game/Стандарт - Кубик-3.игра"; the number is not padded, so figure 10 ends in "-10.игра".
// The directory is expected without a closing slash, since one is added here. A changed name
// pattern would leave existing files unused, along with any edits in them, and new ones would be
// written beside them.
QString StandardFigurePath(const QString &programDir, int figure)
{
    return programDir + QStringLiteral("/Стандарт - Кубик-") + QString::number(figure) + QStringLiteral(".игра");
}

// Each file is either kept whole or replaced whole; missing lines are never added to what is
// there. Figure 5 has a limit of 15: a file of 14 lines is overwritten and its edits are lost,
// while one of 15 lines stays, whatever those lines hold. The existence test comes first, so the
// lines of a missing file are not counted. If a save throws, the loop ends there and no paths are
// returned, but figures already written keep their files.
std::array<QString, StandardFigureCount> PrepareStandardFigures(const QString &programDir)
{
    // A reference, so the row lists are not copied.
    const auto &figures = StandardFigures();
    std::array<QString, StandardFigureCount> paths;
    // Counts from 1 because the file names do; the arrays count from 0, hence i - 1 below. Figure
    // 1 goes to slot 0 and figure 10 to slot 9.
    for (int i = 1; i <= StandardFigureCount; ++i) {
        const QString path = StandardFigurePath(programDir, i);
        // Stored before the file is looked at: the continue below skips the rest of the pass, and
        // a kept file's path must be returned too.
        paths[size_t(i - 1)] = path;
        // The same index as for the path, so the limit tested and the rows written belong to the
        // figure named in that path.
        const StandardFigure &figure = figures[size_t(i - 1)];
        // Only the number of lines decides; an edited figure with enough lines
        // is played as it is. The exact path counts, not a file of that name
        // in a subfolder.
        if (PlainFileExists(path) && CountLines(path) >= figure.rewriteBelow)
            continue;
        // A new file is not flushed: a crash can only leave it missing or
        // short, and the next start writes it again.
        SaveLinesAtomic(path, figure.rows, false); // at most once per start
    }
    // All slots are filled here, for kept and for newly written files alike.
    return paths;
}
