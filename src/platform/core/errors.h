#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

// Base of every error the program raises. The message is UTF-8 and is what the
// error display shows to the user.
class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Reading or writing a file failed.
class InOutError : public Error {
public:
    using Error::Error;
};

// A text is no valid number or boolean.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A picture file is missing or cannot be decoded.
class PictureError : public Error {
public:
    using Error::Error;
};

// A text as a message quotes it: in double quotes, control characters shown as
// their visible symbols, and a text longer than QuotedLimit characters cut to its
// start and end with its length added, so that a message stays short and readable
// whatever the text.
constexpr qsizetype QuotedLimit = 64;
QString Quoted(const QString &text);

} // namespace platform
