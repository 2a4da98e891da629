#pragma once
// The options dialog's tests and its apply step, and the figure the player
// chose, without the dialog itself.
#include <QColor>
#include <QString>
#include <optional>

namespace core {

struct GameState;

struct OptionsRefusal {
    QString caption;
    QString text;
};

struct OptionsInput {
    // The texts of the four boxes, exactly as typed.
    QString speed;
    QString width;
    QString height;
    QString paddle;
    QColor cubeColor = Qt::blue;
};

// The first failing test in the dialog's order, or nothing when all pass.
// A digits-only number beyond 32 bits throws PlatformError.
std::optional<OptionsRefusal> CheckOptions(const OptionsInput &input, const QColor &fieldColor);
// Applies checked values: tick period, colour, field, paddle, score, tour,
// then the log line (the values stay applied when it fails).
void ApplyOptions(GameState &state, const OptionsInput &input);
// A figure file the player chose: played next, logged, and kept in the first
// free slot after the standard figures, the rotation going on from its start
// afterwards; all slots taken: not kept.
void ChooseFigure(GameState &state, const QString &path);

} // namespace core
