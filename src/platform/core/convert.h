#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// Text to integer: optional blanks (space, tab), an optional sign, an optional
// base prefix ("$", "x", "X", "0x", "0X" hexadecimal, "%" binary, "&" octal)
// and digits of that base with nothing after them. Decimal values must fit in
// 32 bits signed; the other bases accept up to FFFFFFFF as a 32-bit pattern.
// Texts longer than 255 characters are rejected. Throws ConvertError.
int32_t StrToInt(const QString &text);

// Text to boolean: "TRUE" or "FALSE" in any letter case, or a decimal number
// (blanks, sign, digits, fraction, exponent), true when not zero. Nothing is
// trimmed. Throws ConvertError.
bool StrToBool(const QString &text);

// Plain decimal, minus sign only when negative.
QString IntToStr(int32_t value);
// "TRUE" or "FALSE".
QString BoolToStr(bool value);

} // namespace platform
