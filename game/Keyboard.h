#pragma once

namespace core {
// Keys, clicks and the menu's commands on the main window: the game's states
// change here.

// Windows virtual-key codes, which the game logic speaks.
constexpr int VK_LEFT = 37;
constexpr int VK_RIGHT = 39;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F3 = 114;
constexpr int VK_F5 = 116;

void FormKeyDown(int key);
void Label1Click();

// The menu's "Вызов параметров" and "Вызов справки" drop any game: "Стоп".
void StopForDialog();

} // namespace core
