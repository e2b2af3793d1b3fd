/*
 * Converts text to 32-bit integers and flags, and back. Both parsers walk the text from the left
 * with one index, skipping leading blanks and then an optional sign. Anything they cannot take, a
 * trailing blank included, ends in a helper that throws ConvertError quoting the text, so a value
 * is returned only when the whole text was understood. What IntToStr and BoolToStr write reads
 * back as the same value.
 */
#include "platform/core/convert.h"

#include "platform/core/errors.h"

namespace platform {

namespace {

// Bounds StrToInt only, and counts blanks and leading zeros too.
constexpr qsizetype MaxIntLength = 255;

[[noreturn]] void invalidInteger(const QString &text) {
    throw ConvertError(QStringLiteral("%1 nie je platné celé číslo.").arg(Quoted(text)));
}

[[noreturn]] void invalidBoolean(const QString &text) {
    throw ConvertError(
        QStringLiteral("%1 nie je platná logická hodnota (TRUE alebo FALSE).").arg(Quoted(text)));
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Letters of either case go on from 10, so "f" is 15. The 99 exceeds every base used, so the
// caller's one test against the base refuses foreign characters as well as digits too large for
// it.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 10;
    return 99;
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

int32_t StrToInt(const QString &text) {
    const qsizetype n = text.size();
    if (n == 0 || n > MaxIntLength)
        invalidInteger(text);
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n) {
        const QChar c = text[i];
        // The sign stands before the prefix: "-$10" gives -16.
        if (c == u'$' || c == u'x' || c == u'X') {
            base = 16;
            ++i;
        } else if (c == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
            base = 16;
            i += 2;
        } else if (c == u'%') {
            base = 2;
            ++i;
        } else if (c == u'&') {
            base = 8;
            ++i;
        }
    }
    // Nothing is left after the blanks, sign or prefix, as in "-" or "$".
    if (i == n)
        invalidInteger(text);
    // Decimal is range-checked as a signed value; the other bases as a pattern.
    const uint64_t limit = base == 10 ? (negative ? 2147483648ull : 2147483647ull) : 0xFFFFFFFFull;
    uint64_t value = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i]);
        if (d >= base)
            invalidInteger(text);
        // The value was within 32 bits before this step, so 64 bits hold the product, and the
        // check after each digit comes before any overflow.
        value = value * base + d;
        if (value > limit)
            invalidInteger(text);
    }
    // Negating unsigned avoids signed overflow: "-2147483648" keeps pattern 0x80000000 and gives
    // the lowest int32_t, while "$FFFFFFFF" gives -1.
    const uint32_t pattern = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
}

bool StrToBool(const QString &text) {
    // Only ASCII letters: "ſ" upper-cases to "S" elsewhere, and "FALſE" is no word here.
    QString upper = text;
    for (QChar &c : upper)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    if (upper == QLatin1String("TRUE"))
        return true;
    if (upper == QLatin1String("FALSE"))
        return false;
    // Then a decimal number: only whether it is zero matters, so no value is
    // computed and no size can overflow.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype firstDigit = i;
    bool nonZero = false;
    for (; i < n && isDigit(text[i]); ++i)
        nonZero = nonZero || text[i] != u'0';
    // A digit must precede the point: "5." passes, ".5" does not.
    if (i == firstDigit)
        invalidBoolean(text);
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && isDigit(text[i]); ++i)
            nonZero = nonZero || text[i] != u'0';
    }
    // The exponent is checked for form only, so "1e-999" is still true and "0e5" false.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype firstExponentDigit = i;
        while (i < n && isDigit(text[i]))
            ++i;
        if (i == firstExponentDigit)
            invalidBoolean(text);
    }
    if (i != n)
        invalidBoolean(text);
    return nonZero;
}

QString IntToStr(int32_t value) {
    return QString::number(value);
}

QString BoolToStr(bool value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace platform
