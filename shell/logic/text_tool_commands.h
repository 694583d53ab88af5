// The main window's commands around the text utilities that need no window of their own.
#pragma once

#include "core/session.h"

namespace qor {

// Tools > Unix to DOS format: the open dialog asks for the source, the save dialog (no
// filter) for the new file; then the conversion and its message: the count followed by
// " records converted", "File already exists", or why the source could not be read.
void UnixToDosCommand(Session& session);

}  // namespace qor
