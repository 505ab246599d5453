/*
 * Keeps named layouts in a process-wide list, creating an empty one on the first request for a
 * name; FindLayout and RegisterTipPage both go through that lookup.
 */
#include "shell/ui/ui_layout_registry.h"

namespace {

std::vector<UILayoutSlot>& Registry() {
    static std::vector<UILayoutSlot> slots;
    return slots;
}

} // namespace

UILayout* GetLayoutSlot(const std::string& name) {
    std::vector<UILayoutSlot>& slots = Registry();
    for (UILayoutSlot& s : slots)
        if (s.name == name) return s.layout.get();
    // Each layout sits behind a unique_ptr, so pointers already handed out survive the vector
    // growing.
    slots.push_back({name, std::make_unique<UILayout>()});
    return slots.back().layout.get();
}

UILayout* FindLayout(const std::string& pageFile) { return GetLayoutSlot(pageFile); }

const std::vector<UILayoutSlot>& LayoutRegistry() { return Registry(); }

void RegisterTipPage(const std::string& pageFile) { FindLayout(pageFile); }
