#pragma once

namespace kirlat {

// kirlat.exe is a program of the Windows subsystem, which Windows starts without a console, and
// from a console without its streams unless they were redirected. So that a conversion's messages
// are seen all the same, its standard output and error, where it was given none, go to the console
// it was started from, if there is one. A stream it was given (a file, a pipe) stays as it is, and
// standard input is never the console's: a filter reads what it was given or nothing.
void UseParentConsole();

}  // namespace kirlat
