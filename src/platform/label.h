#pragma once

#include <QLabel>
#include <functional>

namespace platform {

// A label that sizes itself to its text, growing right and down from its
// top-left corner.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr) : QLabel(parent) {}

    // Hides QLabel::setText so that every caption change resizes the label.
    void setText(const QString &text) {
        QLabel::setText(text);
        adjustSize();
        if (OnTextChange)
            OnTextChange();
    }
    void setFont(const QFont &font) {
        QLabel::setFont(font);
        adjustSize();
    }

    // Called after every setText, changed or not.
    std::function<void()> OnTextChange;
};

} // namespace platform
