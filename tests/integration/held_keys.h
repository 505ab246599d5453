#pragma once
// The keys an X server holds pressed. A key pressed there and never released stays held for every
// window that comes after, and the server repeats it into whichever has the focus: a copy of the
// game started then would meet a key no test sent to it.
#include <string>
#include <vector>

namespace itest {

// The names of the keys the server on `display` holds pressed ("F10", "Escape"; "keycode 200" for
// a key with no name), in keycode order; empty when none is held, when the server can't be reached
// and in a build without Xlib.
std::vector<std::string> HeldKeys(const std::string& display);

// The names joined with ", " ("F10, Escape").
std::string JoinKeys(const std::vector<std::string>& keys);

} // namespace itest
