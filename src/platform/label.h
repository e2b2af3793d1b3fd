#pragma once

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace platform {

// A label that sizes itself to its text, growing right and down from its
// top-left corner. It holds its QLabel rather than being one, so no call made
// through a QLabel pointer can change the text without the size following.
class TLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr) : QWidget(parent), label_(new QLabel(this)) {}

    QString text() const { return label_->text(); }
    void setText(const QString &text) {
        label_->setText(text);
        fit();
        emit textSet();
    }
    QSize sizeHint() const override { return label_->sizeHint(); }

signals:
    // After every setText, changed or not.
    void textSet();

protected:
    void changeEvent(QEvent *event) override {
        QWidget::changeEvent(event);
        // The label inherits the font; its size follows.
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit() {
        label_->adjustSize();
        resize(label_->size());
    }

    QLabel *label_;
};

} // namespace platform
