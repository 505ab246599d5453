#pragma once
// Calls through the core's hooks (the framework's, the configuration's and the game modes'), which
// the layers above fill when the program is set up. A program that runs without a part connects
// that part's named no-ops; a hook still empty when it is called is a fault of the set-up: the call
// is logged with the hook's name and does nothing (a hook that answers gives its type's empty
// value), so that a missing renderer, sound system or page registry never passes without a word.
#include <functional>
#include <utility>

// Logs "Core hook not connected: <name> (the program set-up left it empty)" the first time a hook
// of that name is met (a frame's hook would otherwise write a line every frame), and counts every
// such call.
void ReportUnconnectedCoreHook(const char* name);
// Every call through an empty core hook since the program started.
int UnconnectedCoreHookCalls();

template <class R, class... Params, class... Args>
R CallCoreHook(const std::function<R(Params...)>& hook, const char* name, Args&&... args) {
    if (hook) return hook(std::forward<Args>(args)...);
    ReportUnconnectedCoreHook(name);
    return R();
}
