#pragma once
// The options dialog's tests, without the dialog itself; its apply step and
// the figure choice are Game::ApplyOptions and ChooseFigure, defined in
// OptionsRules.cpp.
#include "platform/Color.h"

#include <QString>
#include <optional>

namespace core {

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
    BgrColor cubeColor = colors::Blue;
};

// The first failing test in the dialog's order, or nothing when all pass.
// A digits-only number beyond 32 bits throws PlatformError.
std::optional<OptionsRefusal> CheckOptions(const OptionsInput &input, BgrColor fieldColor);

} // namespace core
