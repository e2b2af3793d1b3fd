#pragma once

#include <QFrame>
#include <QString>

namespace platform {

// A raised frame with its caption painted in the middle, under its children.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget *parent = nullptr);

    void SetCaption(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
};

} // namespace platform
