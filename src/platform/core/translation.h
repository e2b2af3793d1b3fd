#pragma once

namespace platform {

// Makes Qt's own texts (file dialogs, standard buttons, dates and sizes in the
// dialogs) Slovak, as the rest of the window is, whatever the user's locale.
// Needs a QCoreApplication. Returns false when Qt's Slovak translation is not
// installed; the program then runs with Qt's English texts.
bool useSlovakQtTexts();

} // namespace platform
