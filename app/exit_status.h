#pragma once

namespace kirlat::exit_status {

inline constexpr int kSuccess = 0;           // every file converted, or the window was used and closed
inline constexpr int kConversionFailed = 1;  // at least one file failed; the others were converted
inline constexpr int kUsageError = 2;        // a command line that names no conversion: nothing converted
inline constexpr int kNoWindow = 3;          // the window was asked for but cannot open

}  // namespace kirlat::exit_status
