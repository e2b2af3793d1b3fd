#pragma once

#include "platform/widgets/dialogs.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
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

    // File dialogs as real modal boxes: a line that holds the answer and takes
    // what is typed, accepted by Enter, cancelled by Escape; `whileOpen` runs
    // once the box's own event loop does.
    bool realBoxes = false;
    QDialog *box = nullptr; // the real box open now
    QStringList boxLines;   // the line of each real box as it closed

    QStringList fileDialogs; // "open" or "save", one per dialog
    QStringList messages;    // texts of the message boxes
    QStringList errors;      // messages of the error display

    std::optional<QString> ChooseFile(QWidget *parent, FileKind kind) override {
        fileDialogs << (kind == FileKind::Save ? QStringLiteral("save") : QStringLiteral("open"));
        if (!realBoxes)
            open();
        std::optional<QString> answer;
        if (!fileAnswers.empty()) {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
        }
        if (realBoxes)
            answer = realBox(parent, answer.value_or(QString()));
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
    std::optional<QString> realBox(QWidget *parent, const QString &start) {
        QDialog dialog(parent);
        auto *line = new QLineEdit(start, &dialog);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(line);
        layout->addWidget(ok);
        line->setFocus();
        box = &dialog;
        QTimer::singleShot(0, &dialog, [this] { open(); });
        const bool accepted = dialog.exec() == QDialog::Accepted;
        box = nullptr;
        boxLines << line->text();
        if (!accepted)
            return std::nullopt;
        return line->text();
    }
    void open() {
        if (!whileOpen)
            return;
        std::unique_ptr<QWidget> shown;
        if (modal) {
            shown = std::make_unique<QWidget>();
            shown->setWindowModality(Qt::ApplicationModal);
            shown->show();
        }
        whileOpen();
    }
};
