#pragma once

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace platform {

// A label that sizes itself to its text, growing right and down from its
// top-left corner. It holds its QLabel rather than being one, so no call made
// through a QLabel pointer can change the text without the size following.
class TLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr) : QWidget(parent), label_(new QLabel(this)) {
        keepRoomForMarks();
    }

    QString text() const { return label_->text(); }
    void setText(const QString &text) {
        label_->setText(text);
        nameForReaders();
        fit();
        emit textSet();
    }
    QSize sizeHint() const override { return label_->sizeHint(); }
    // A value shown under its caption: a screen reader reads the two as one
    // ("Skóre Hráča 1: 0"), and skips the caption, which labels this one.
    void SetCaption(TLabel *caption) {
        caption_ = caption;
        caption->label_->setBuddy(this);
        nameForReaders();
    }

signals:
    // After every setText, changed or not.
    void textSet();

protected:
    void changeEvent(QEvent *event) override {
        QWidget::changeEvent(event);
        // The label inherits the font; its room and size follow.
        if (event->type() == QEvent::FontChange) {
            keepRoomForMarks();
            fit();
        }
    }

private:
    void nameForReaders() {
        if (caption_)
            label_->setAccessibleName(caption_->text() + QStringLiteral(": ") + label_->text());
    }
    // Room for the marks of accented capitals ("Č", "Ť") and a blank row
    // above them, where a font draws them at or above its ascent (Liberation
    // Sans Narrow 1.07.6): the same for every text, so labels in a row stay
    // aligned. Measured once a font, not at every text.
    void keepRoomForMarks() {
        const QFontMetrics metrics(font());
        const int marks = -metrics.boundingRect(QStringLiteral("ÁČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ")).top();
        label_->setContentsMargins(0, std::max(0, marks + 1 - metrics.ascent()), 0, 0);
    }
    void fit() {
        label_->adjustSize();
        resize(label_->size());
    }

    QLabel *label_;
    TLabel *caption_ = nullptr;
};

} // namespace platform
