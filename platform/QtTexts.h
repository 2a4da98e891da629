#pragma once
// Qt's own texts in Russian: the standard buttons, the colour and file
// dialogs, the line edits' context menus.

// Installs Qt's Russian catalogue into the running application and makes
// Russian the default locale (the names of file types, the order of names),
// whatever the system's locale: the interface is Russian by design. Returns
// false when the catalogue is not installed; Qt's English texts then stay.
// A second call changes nothing.
bool InstallQtRussianTexts();
