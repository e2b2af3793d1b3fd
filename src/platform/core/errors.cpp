#include "platform/core/errors.h"

namespace platform {

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

QString Quoted(const QString &text) {
    const auto visible = [](QString part) {
        for (QChar &c : part) {
            // U+2400.. are the symbols of the control characters, U+2421 of DEL.
            if (c.unicode() < 0x20)
                c = QChar(char16_t(0x2400 + c.unicode()));
            else if (c.unicode() == 0x7F)
                c = QChar(char16_t(0x2421));
        }
        return part;
    };
    if (text.size() <= QuotedLimit)
        return u'"' + visible(text) + u'"';
    // Never cut between the two halves of a surrogate pair.
    qsizetype head = QuotedLimit * 2 / 3;
    if (text[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = QuotedLimit - QuotedLimit * 2 / 3 - 1;
    if (text[text.size() - tail].isLowSurrogate())
        --tail;
    return QStringLiteral("\"%1…%2\" (%3 znakov)")
        .arg(visible(text.left(head)), visible(text.right(tail)))
        .arg(text.size());
}

} // namespace platform
