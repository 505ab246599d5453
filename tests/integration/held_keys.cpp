/*
 * Reads which keys an X server holds down and names them; JoinKeys makes that list into one line
 * for a failure message.
 */
#include "integration/held_keys.h"

#if KORVELIN_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace itest {

std::vector<std::string> HeldKeys(const std::string& display) {
    std::vector<std::string> held;
#if KORVELIN_HAVE_X11
    ::Display* server = XOpenDisplay(display.c_str());
    if (!server) return held;
    char keys[32] = {};
    XQueryKeymap(server, keys);
    // XQueryKeymap gives one bit per keycode, 32 bytes for 0 to 255, and X never uses keycodes
    // below 8. Keycode 76, say, is bit 4 of byte 9.
    for (int code = 8; code < 256; ++code) {
        if (!(keys[code / 8] & (1 << (code % 8)))) continue;
        const KeySym symbol = XkbKeycodeToKeysym(server, static_cast<KeyCode>(code), 0, 0);
        const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
        held.push_back(name ? name : "keycode " + std::to_string(code));
    }
    XCloseDisplay(server);
#else
    (void)display;
#endif
    return held;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string text;
    // The separator goes only before the second and later names.
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

} // namespace itest
