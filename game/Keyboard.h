#pragma once

namespace core {
// Keys and clicks on the main window.

// Windows virtual-key codes, which the game logic speaks.
constexpr int VK_LEFT = 37;
constexpr int VK_RIGHT = 39;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F3 = 114;
constexpr int VK_F5 = 116;

void FormKeyDown(int key);
void Label1Click();

} // namespace core
