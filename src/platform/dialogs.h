#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// File dialogs: Qt's own dialog, every file listed, no extension added.
class TFileDialog {
public:
    // Shows the dialog modally; true when the user confirmed a name, which
    // FileName then holds as a full path.
    bool Execute();
    QString FileName;

protected:
    enum class Kind { Open, Save };
    TFileDialog(QWidget *parent, Kind kind) : parent_(parent), kind_(kind) {}

private:
    QWidget *parent_;
    Kind kind_;
};

// Accepts names of files that do not exist yet.
class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(QWidget *parent = nullptr) : TFileDialog(parent, Kind::Open) {}
};

// Replaces an existing file without asking.
class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QWidget *parent = nullptr) : TFileDialog(parent, Kind::Save) {}
};

// A modal message box with one button. The event loop, timers included, keeps
// running while it is open.
void ShowMessage(const QString &text);

// Tests install a script so that dialogs, message boxes and the error display
// answer from it and never open a window.
struct DialogScript {
    // One answer per file dialog, taken from the front: a file name, or
    // nullopt for cancel. An empty queue cancels.
    std::deque<std::optional<QString>> fileAnswers;
    // Runs inside every scripted dialog and box, where a real one would run the
    // event loop (a timer tick, for example).
    std::function<void()> whileOpen;

    QStringList fileDialogs; // "open" or "save", one per Execute
    QStringList messages;    // texts given to ShowMessage
    QStringList errors;      // messages given to the error display
};

// nullptr restores the real dialogs.
void SetDialogScript(DialogScript *script);
DialogScript *CurrentDialogScript();

// Installs a script for its lifetime.
class ScopedDialogScript : public DialogScript {
public:
    ScopedDialogScript() { SetDialogScript(this); }
    ~ScopedDialogScript() { SetDialogScript(nullptr); }
    ScopedDialogScript(const ScopedDialogScript &) = delete;
    ScopedDialogScript &operator=(const ScopedDialogScript &) = delete;
};

} // namespace platform
