#include "platform/decodeahead.h"
#include "platform/dialogs.h"
#include "platform/translation.h"
#include "unit1.h"

#include <QApplication>
#include <malloc.h>

int main(int argc, char *argv[]) {
    // The program's own threads only help the start (the font configuration,
    // the pictures) and end with it; one malloc arena for all keeps what they
    // allocated from staying behind in arenas of their own.
    mallopt(M_ARENA_MAX, 1);
    // The font configuration is read on a thread of its own while the
    // application connects to the display; the window's first caption waits
    // for it below.
    platform::DecodeAhead startUp;
    std::future<void> fontsRead = startUp.Start(platform::ReadFontConfiguration);
    QApplication app(argc, argv);
    // Qt's dialogs and standard buttons speak Slovak like the window.
    platform::useSlovakQtTexts();
    QApplication::setApplicationName(QStringLiteral("project1"));
    // Lets Wayland desktops match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("sk.pexeso.project1"));
    // Qt's own file dialogs, message boxes and error box; they outlive the window.
    platform::QtPrompts prompts;
    fontsRead.get();
    // Construction ends with FormCreate; destruction begins with FormDestroy.
    TForm1 Form1(prompts);
    QApplication::setWindowIcon(Form1.windowIcon());
    Form1.show();
    return QApplication::exec();
}
