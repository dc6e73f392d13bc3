#pragma once

class QString;

// Qt's own texts (standard buttons, context menus, the file picker) in the language shown, from Qt's catalogue
// qtbase_<code>.qm in Qt's translations folder or, in the Windows folder, beside the program. Qt has no Swahili
// catalogue: a Swahili screen shows them in English, Qt's source language, as does a missing catalogue. One catalogue
// for the process, that of the last language asked for. UI thread.
namespace TraductionsQt
{
// Replaces the loaded catalogue by that of `code` ("fr", "en", "sw"); nothing when it is already loaded.
void suivre(const QString &code);
}
