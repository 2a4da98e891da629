#pragma once
// The options dialog's tests and its apply step, and the figure choice,
// without the dialog itself.
#include "platform/Color.h"

#include <QString>
#include <optional>

namespace core {

struct OptionsRefusal {
    QString caption;
    QString text;
};

struct OptionsInput {
    QString speed;  // Edit1, exactly as typed
    QString width;  // Edit2
    QString height; // Edit3
    QString paddle; // Edit4
    BgrColor cubeColor = colors::Blue;
};

// The first failing test in the dialog's order, or nothing when all pass.
// A digits-only number beyond 32 bits throws PlatformError.
std::optional<OptionsRefusal> CheckOptions(const OptionsInput &input, BgrColor fieldColor);

// Applies checked values: timer interval, colour, field, paddle, score, tour,
// then the log line (which may throw; the values stay applied).
void ApplyOptions(const OptionsInput &input);

// A figure file the player chose: becomes FigureFile, is logged, and takes
// the first free slot of 11 to 20 (FigureIndex 0); all taken: not stored.
void ChooseFigure(const QString &path);

} // namespace core
