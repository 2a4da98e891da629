/*
 * Puts the name question to the player through InputDialog and returns its answer unchanged.
 */
#include "windows/NamePrompt.h"

#include "dialogs/InputDialog.h"

QString AskPlayerName()
{
    return InputDialog(QStringLiteral("Ввод имени"), QStringLiteral("В поле ввода введите Ваше имя:"));
}
