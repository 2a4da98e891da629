#include "game/Round.h"

#include "game/GameActions.h"
#include "game/GameEnd.h"
#include "game/GameState.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"

namespace core {

bool FigureShape::IsCube(qint64 column, qint64 row) const
{
    if (row < 0 || row >= qint64(rows.size()) || column < 0 || column >= width)
        return false;
    const QByteArray &line = rows[size_t(row)];
    return column < line.size() && line[column] == '2';
}

FigureScanner::FigureScanner(int keepColumns, int keepRows)
    : keepColumns_(std::max(0, keepColumns)), keepRows_(std::max(0, keepRows)),
      lines_([this](const char *data, qsizetype size) { Text(data, size); }, [this] { LineEnd(); })
{
}

void FigureScanner::Text(const char *data, qsizetype size)
{
    if (shape_.height < keepRows_ && column_ < keepColumns_) {
        if (qint64(shape_.rows.size()) <= shape_.height)
            shape_.rows.resize(size_t(shape_.height) + 1);
        shape_.rows[size_t(shape_.height)].append(data, qsizetype(std::min<qint64>(size, keepColumns_ - column_)));
    }
    column_ += size;
}

void FigureScanner::LineEnd()
{
    if (shape_.height == 0)
        shape_.width = column_;
    ++shape_.height;
    column_ = 0;
}

FigureShape FigureScanner::Finish()
{
    lines_.TakeEnd();
    return std::move(shape_);
}

FigureShape ScanFigureFile(const QString &path, int keepColumns, int keepRows)
{
    FigureScanner scanner(keepColumns, keepRows);
    ReadFileInPieces(path, [&scanner](const char *bytes, qsizetype size) { return scanner.Feed(bytes, size); });
    return scanner.Finish();
}

FigureShape ReadFigure(const QString &path, int keepColumns, int keepRows)
{
    FigureShape shape = ScanFigureFile(path, keepColumns, keepRows);
    if (shape.height == 0)
        throw PlatformError(QStringLiteral("В файле фигуры \"%1\" нет ни одной строки").arg(path));
    return shape;
}

void NewRound(GameState &s, GameActions &actions)
{
    for (int x = 0; x < s.fieldWidth; ++x)
        for (int y = 0; y < s.fieldHeight; ++y)
            s.board[x - BoardMinX][y] = CellEmpty;

    s.ballX = s.fieldWidth / 2;
    s.ballY = s.fieldHeight - 2;
    s.ballDX = +1;
    s.ballDY = -1;

    s.paddleLeft = s.fieldWidth / 2 - 2;
    for (int x = s.paddleLeft; x <= s.paddleLeft + s.paddleLength - 1; ++x)
        s.PaintCell(x, s.fieldHeight - 1, Qt::green, CellPaddle);

    const FigureShape figure = ReadFigure(s.figureFile, s.fieldWidth, s.fieldHeight - 1);
    const qint64 width = figure.width;
    const qint64 height = figure.height;

    if (width <= s.fieldWidth && height <= s.fieldHeight - 1) {
        const int xoff = int((s.fieldWidth - width) / 2);
        const int yoff = int((s.fieldHeight - height) / 2);
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < height; ++j)
                if (figure.IsCube(i, j))
                    s.PaintCell(xoff + i, yoff + j, s.cubeColor, CellCube);
        return;
    }

    s.mode = Mode::Stopped;
    EndGame(s, actions, QStringLiteral("Размер фигуры большой!"), false);
    actions.ShowMessage(QStringLiteral("Поле и картинка - размеры не точные!"),
                        // One pass over the text: a "%1" in the name or the path stays as it is.
                        QStringLiteral("%1, к сожалению, выбранная Вами картинка из файла \"%2\" не может поместиться "
                                       "в поле целиком, поскольку она размером %3*%4, а поле - %5*%6. Попробуйте найти "
                                       "картинку меньшего размера или просто увеличьте размер поля, открыв диалоговое "
                                       "окно \"Параметры\".")
                            .arg(s.playerName, s.figureFile, QString::number(width), QString::number(height),
                                 QString::number(s.fieldWidth), QString::number(s.fieldHeight)),
                        MessageKind::Information);
    actions.RepaintField();
}

} // namespace core
