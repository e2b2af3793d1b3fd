#pragma once

#include <QString>

namespace platform {

// Finds a file by name; when no file of the exact name exists, looks in the
// same folder for one whose name differs only in letter case. Returns the name
// unchanged when nothing matches.
QString ResolveFileName(const QString &fileName);

} // namespace platform
