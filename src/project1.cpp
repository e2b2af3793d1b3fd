#include "platform/core/errors.h"
#include "platform/core/startuptuning.h"
#include "platform/core/translation.h"
#include "platform/widgets/dialogs.h"
#include "window/unit1.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    // The window's first caption waits for the fonts below.
    platform::DecodeAhead startUp;
    std::future<void> fontsRead = platform::TuneStartUp(startUp);
    QApplication app(argc, argv);
    // Qt's dialogs and standard buttons speak Slovak like the window.
    platform::useSlovakQtTexts();
    QApplication::setApplicationName(QStringLiteral("project1"));
    // Lets Wayland desktops match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("sk.pexeso.project1"));
    // Qt's own file dialogs, message boxes and error box; they outlive the window.
    platform::QtPrompts prompts;
    fontsRead.get();
    try {
        // Construction ends with FormCreate; destruction begins with FormDestroy.
        TForm1 Form1(prompts);
        QApplication::setWindowIcon(Form1.windowIcon());
        Form1.show();
        return QApplication::exec();
    } catch (const platform::Error &e) {
        // A window that cannot be played is not shown.
        prompts.ShowMessage(e.message());
        return 1;
    }
}
