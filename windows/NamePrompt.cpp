#include "windows/NamePrompt.h"

#include "files/EventLog.h"
#include "utils/FileHelpers.h"
#include "utils/dialogs/InputDialog.h"

QString AskPlayerName(const QString &path)
{
    const QString name = InputDialog(QStringLiteral("Ввод имени"), QStringLiteral("В поле ввода введите Ваше имя:"),
                                     PlayerNameMask);
    // The stamp is the moment of the answer, after the dialog has closed.
    if (name.isEmpty())
        AppendLine(NameMissingLine(NowText()), path);
    else
        AppendLine(NameEnteredLine(name, NowText()), path);
    return name;
}
