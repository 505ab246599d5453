/*
 * Two binary heaps of draw entries keyed by squared distance from the camera: the opaque queue
 * pops nearest first, the blended queue farthest first. Entries live at indices 1 to count_; slot
 * 0 is unused. Drain pops every entry, calls its drawer's Draw and calls Flush whenever the next
 * entry has another drawer and once at the end, so consecutive entries of one drawer are batched.
 */
#include "render/draw_list.h"

#include <algorithm>
#include <utility>

#include "render/camera.h"

namespace {

constexpr int kInitialCapacity = 100;

} // namespace

YDrawQueue::YDrawQueue(Order order) : order_(order) { Reserve(kInitialCapacity); }

YDrawQueue::~YDrawQueue() { delete[] entries_; }

void YDrawQueue::Reserve(int newCapacity) {
    // At least two slots above the count; the array gets one more for the unused slot 0, and slots
    // 0 to count_ are copied.
    newCapacity = std::max(newCapacity, count_ + 2);
    auto* grown = new YDrawQueueEntry[newCapacity + 1];
    if (entries_) {
        std::copy(entries_, entries_ + count_ + 1, grown);
        delete[] entries_;
    }
    entries_ = grown;
    capacity_ = newCapacity;
}

void YDrawQueue::Push(void* item, const YVector* pos, YDrawObj* drawer) {
    const YVector eye = g_Camera.Position();
    const float dx = pos->x - eye.x, dy = pos->y - eye.y, dz = pos->z - eye.z;
    // Squared distance orders entries as distance would, without a square root.
    PushKey(item, dx * dx + dy * dy + dz * dz, drawer);
}

void YDrawQueue::PushKey(void* item, float key, YDrawObj* drawer) {
    // Grows by half once count_ reaches capacity_ - 1, e.g. from 100 to 150.
    if (count_ >= capacity_ - 1) Reserve(capacity_ + capacity_ / 2);
    int i = ++count_;
    entries_[i] = YDrawQueueEntry{item, key, drawer};
    // Sift up: Above compares keys according to order_.
    while (i > 1 && Above(entries_[i].key, entries_[i / 2].key)) {
        std::swap(entries_[i], entries_[i / 2]);
        i /= 2;
    }
}

void YDrawQueue::Drain() {
    YDrawObj* last = nullptr;
    while (count_ != 0) {
        const YDrawQueueEntry top = entries_[1];
        entries_[1] = entries_[count_];
        --count_;
        int i = 1;
        while (2 * i <= count_) {
            int child = 2 * i;
            // Sift down toward whichever child comes first under order_.
            if (child + 1 <= count_ && Above(entries_[child + 1].key, entries_[child].key)) ++child;
            if (!Above(entries_[child].key, entries_[i].key)) break;
            std::swap(entries_[i], entries_[child]);
            i = child;
        }
        // Drawn from a copy: the drawer may push, and a push may move the array.
        if (last && last != top.drawer) last->Flush();
        last = top.drawer;
        top.drawer->Draw(top.item);
    }
    if (last) last->Flush();
}

// Rebuilds the heap from the kept entries in place: the push for entry i writes only slots up to
// i, after entry i has been copied, and count_ never nears capacity_, so the array is not regrown.
void YDrawQueue::Forget(const YDrawObj* drawer) {
    const int queued = count_;
    count_ = 0;
    for (int i = 1; i <= queued; ++i) {
        const YDrawQueueEntry e = entries_[i];
        if (e.drawer != drawer) PushKey(e.item, e.key, e.drawer);
    }
}

// Function-local statics, created on first use.
YDrawQueue& BlendedDrawQueue() {
    static YDrawQueue queue(YDrawQueue::FarthestFirst);
    return queue;
}

YDrawQueue& OpaqueDrawQueue() {
    static YDrawQueue queue(YDrawQueue::NearestFirst);
    return queue;
}

void QueueBlendedDraw(void* item, const YVector* pos, YDrawObj* drawer) { BlendedDrawQueue().Push(item, pos, drawer); }

void QueueOpaqueDraw(void* item, const YVector* pos, YDrawObj* drawer) { OpaqueDrawQueue().Push(item, pos, drawer); }

void DrawOpaqueQueue() { OpaqueDrawQueue().Drain(); }

void DrawBlendedQueue() { BlendedDrawQueue().Drain(); }

void ForgetQueuedDraws() {
    OpaqueDrawQueue().Clear();
    BlendedDrawQueue().Clear();
}
