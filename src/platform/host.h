#pragma once
// The program's two ways to its host: the named system calls and the window toolkit's services.
// main builds the real ones, tests the recording fakes; every part that reaches the host is given
// these, and nothing more when it needs nothing more.

namespace fendra {

class System;
class Toolkit;

struct Host {
    System& system;
    Toolkit& toolkit;
};

} // namespace fendra
