/*
 * Stores an error's message together with a UTF-8 copy made once at construction.
 */
#include "platform/errors.h"

namespace platform {

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

} // namespace platform
