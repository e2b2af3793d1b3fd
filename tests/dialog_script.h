#pragma once

#include "platform/dialogs.h"

#include <QFileInfo>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Answers in place of the file dialogs, message boxes and error display, and
// notes what each was asked; no window opens.
struct DialogScript : platform::Prompts {
    // One answer per file dialog, taken from the front: a file name, or
    // nullopt for cancel. An empty queue cancels.
    std::deque<std::optional<QString>> fileAnswers;
    // Runs inside every dialog and box, where a real one would run the event
    // loop (a timer tick, for example).
    std::function<void()> whileOpen;
    // Shows a modal window meanwhile, as a real dialog or box is.
    bool modal = false;

    QStringList fileDialogs; // "open" or "save", one per dialog
    QStringList messages;    // texts of the message boxes
    QStringList errors;      // messages of the error display

    std::optional<QString> ChooseFile(QWidget *, FileKind kind) override {
        fileDialogs << (kind == FileKind::Save ? QStringLiteral("save") : QStringLiteral("open"));
        open();
        std::optional<QString> answer;
        if (!fileAnswers.empty()) {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
        }
        if (!answer)
            return std::nullopt;
        return QFileInfo(*answer).absoluteFilePath();
    }
    void ShowMessage(const QString &text) override {
        messages << text;
        open();
    }
    void ShowError(const QString &message) override {
        errors << message;
        open();
    }

private:
    void open() {
        if (!whileOpen)
            return;
        std::unique_ptr<QWidget> box;
        if (modal) {
            box = std::make_unique<QWidget>();
            box->setWindowModality(Qt::ApplicationModal);
            box->show();
        }
        whileOpen();
    }
};
