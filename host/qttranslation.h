#pragma once
// Qt's own texts (standard buttons, dialogs) in the system's language.

class QTranslator;

// Loads the translation "qt_" with the system locale's name from the current
// directory; without one, Qt's own Russian translation from Qt's translations
// directory, since every text of this system is Russian whatever the locale.
// False when neither is found.
bool loadQtTranslation(QTranslator &translator);
