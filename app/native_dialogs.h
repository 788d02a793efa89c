#pragma once

namespace kirlat {

// Whether the open dialogs are the system's own. On Windows they are Explorer's, which a Windows
// user knows (Quick access, OneDrive, libraries, search), in the system's language. On Linux they
// are Qt's, in Russian like the rest of the window whatever the desktop, and needing no portal.
#if defined(_WIN32)
inline constexpr bool kNativeFileDialogs = true;
#else
inline constexpr bool kNativeFileDialogs = false;
#endif

}  // namespace kirlat
