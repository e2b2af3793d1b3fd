#include "window/a11y/levelaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QRect>
#include <QScrollBar>
#include <QVariant>
#include <utility>

namespace {

// The difficulty slider for screen readers: a spin box read by its level's
// name. Orca reads a slider's or a scroll bar's value as a number. Qt 6.4 gives
// no value text, so there the name is the spin box's text, which Orca 43 reads
// at the focus and at each change of the value. Qt 6.8 gives the value's text
// as the "valuetext" attribute, which Orca 48 reads first; there the spin box
// has no text, since Orca 48 keeps the text of a control that cannot be edited
// for two seconds and would say the level before a change.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using LevelNameInterface = QAccessibleAttributesInterface;
#else
using LevelNameInterface = QAccessibleTextInterface;
#endif
class LevelAccessible : public QAccessibleWidget,
                        public QAccessibleValueInterface,
                        public LevelNameInterface {
public:
    LevelAccessible(QScrollBar *bar, std::function<QString(int)> levelName,
                    std::function<QString(int)> levelDescription)
        : QAccessibleWidget(bar, QAccessible::SpinBox), bar_(bar), levelName_(std::move(levelName)),
          levelDescription_(std::move(levelDescription)) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (type == QAccessible::AttributesInterface)
#else
        if (type == QAccessible::TextInterface)
#endif
            return static_cast<LevelNameInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return level();
        if (t == QAccessible::Description)
            return levelDescription_(bar_->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override {
        return bar_->value();
    }
    void setCurrentValue(const QVariant &value) override {
        bar_->setValue(value.toInt());
    }
    QVariant maximumValue() const override {
        return bar_->maximum();
    }
    QVariant minimumValue() const override {
        return bar_->minimum();
    }
    QVariant minimumStepSize() const override {
        return bar_->singleStep();
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override {
        if (key != QAccessible::Attribute::Custom)
            return QVariant();
        return QVariant::fromValue(QHash<QString, QString>{
            { QStringLiteral("valuetext"),
              level() }});
    }
#else
    // The level's name as the text; nothing in it to select or edit.
    QString text(int startOffset, int endOffset) const override {
        return level().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override {
        return static_cast<int>(level().size());
    }
    void selection(int, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override {
        return 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override {
        return 0;
    }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override {
        return QRect();
    }
    int offsetAtPoint(const QPoint &) const override {
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }
#endif

private:
    QString level() const {
        return levelName_(bar_->value());
    }

    QScrollBar *bar_;
    std::function<QString(int)> levelName_;
    std::function<QString(int)> levelDescription_;
};

} // namespace

QAccessibleInterface *NewLevelAccessible(QScrollBar *bar, std::function<QString(int)> levelName,
                                         std::function<QString(int)> levelDescription) {
    return new LevelAccessible(bar, std::move(levelName), std::move(levelDescription));
}
