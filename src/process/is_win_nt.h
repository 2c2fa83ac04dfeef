#pragma once
// Which family of the system the program runs on; the start-up and the saver both ask, the one for
// the password change, the other for the password check.

namespace fendra {

struct Host;

// True on the NT family, whose own locker owns the screen-saver password. A question that cannot be
// asked answers false.
bool IsWinNT(const Host& host);

} // namespace fendra
