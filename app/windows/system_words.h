#pragma once

#include <windows.h>

#include <string>

namespace kirlat {

// The system's words for an error code, in the user's language, as one line in UTF-8 without the
// full stop and line end that every one of them ends with; "error N" when it has none.
std::string SystemWords(DWORD error);

}  // namespace kirlat
