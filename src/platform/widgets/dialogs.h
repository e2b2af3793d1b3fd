#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace platform {

// The modal windows a handler waits on: file dialogs, message boxes and the
// error display. The program shows Qt's own (QtPrompts); the tests answer in
// their place without opening a window.
class Prompts {
public:
    enum class FileKind { Open, Save };

    virtual ~Prompts() = default;
    // The full path of the file the user chose, or nullopt when cancelled.
    virtual std::optional<QString> ChooseFile(QWidget *parent, FileKind kind) = 0;
    // A box with the text and one button.
    virtual void ShowMessage(const QString &text) = 0;
    // The default error display: the user goes on or ends the program at once.
    virtual void ShowError(const QString &message) = 0;
};

// Qt's own dialogs and boxes, modal; the event loop, timers included, keeps
// running while one is open.
class QtPrompts : public Prompts {
public:
    // Qt's file dialog, every file listed, no extension added. The first one
    // opens in the working folder (the home folder when that is read-only),
    // each later one in the folder of the file chosen last.
    std::optional<QString> ChooseFile(QWidget *parent, FileKind kind) override;
    // Titled "project1".
    void ShowMessage(const QString &text) override;
    // Titled "project1", with the buttons "Pokračovať" and "Ukončiť program".
    void ShowError(const QString &message) override;

private:
    QString lastFolder_;
};

// A file dialog as the window holds it: Execute, then FileName.
class TFileDialog {
public:
    // Shows the dialog modally; true when the user confirmed a name, which
    // FileName then holds as a full path.
    bool Execute();
    QString FileName;

protected:
    TFileDialog(Prompts &prompts, QWidget *parent, Prompts::FileKind kind)
        : prompts_(prompts), parent_(parent), kind_(kind) {}

private:
    Prompts &prompts_;
    QWidget *parent_;
    Prompts::FileKind kind_;
};

// Accepts names of files that do not exist yet.
class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(Prompts &prompts, QWidget *parent = nullptr)
        : TFileDialog(prompts, parent, Prompts::FileKind::Open) {}
};

// Replaces an existing file without asking.
class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(Prompts &prompts, QWidget *parent = nullptr)
        : TFileDialog(prompts, parent, Prompts::FileKind::Save) {}
};

} // namespace platform
