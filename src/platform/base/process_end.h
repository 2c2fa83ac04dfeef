#pragma once
// The one way the program ends at once, whoever ends it: the toolkit's End, a display that can no
// longer draw, a connection the X server closed. What is buffered for standard output and standard
// error is written first, and the sanitizer build checks for leaks, since ending at once skips the
// checks that run at exit.

namespace fendra {

[[noreturn]] void EndProcess(int status);

// The same, first writing "fendra: <why>" as one line on standard error, for a failure the program
// can only report and end on (status 1).
[[noreturn]] void EndProcessSaying(const char* why);

} // namespace fendra
