#include "core/core_hook.h"

#include <cstring>

#include "core/log.h"

namespace {

int g_calls = 0;

// The names already logged. A handful of hooks exist; past the table's end every call logs.
constexpr int REPORTED_CAPACITY = 32;
const char* g_reported[REPORTED_CAPACITY] = {};
int g_reportedCount = 0;

bool AlreadyReported(const char* name) {
    for (int i = 0; i < g_reportedCount; ++i)
        if (std::strcmp(g_reported[i], name) == 0) return true;
    return false;
}

} // namespace

void ReportUnconnectedCoreHook(const char* name) {
    ++g_calls;
    if (AlreadyReported(name)) return;
    if (g_reportedCount < REPORTED_CAPACITY) g_reported[g_reportedCount++] = name;
    LogPrintf(g_Log, "Core hook not connected: %s (the program set-up left it empty)", name);
}

int UnconnectedCoreHookCalls() { return g_calls; }
