// Scratch arrays and caches kept per thread (transform tables, powers for radix conversion,
// reduction buffers).
//
// Not a thread_local object with a destructor: under mingw-w64's runtime the storage of such an
// object (emulated TLS) may be released at the thread's end before its destructor runs, which
// then frees garbage — a worker of the window that had converted a number of a few thousand
// digits took the program down as it ended. Here the thread_local is a bare pointer, which needs
// no destructor, and the object is owned by a list of the thread's own, kept under a thread key:
// the key's destructor is handed the list itself and frees what it holds, touching no
// thread_local storage.
#pragma once

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace per_thread_detail {

// The bytes an object holds from the system beyond itself: a vector its elements' room (and
// what each of them holds), a type with a member heldBytes() what that says; any other type
// holds nothing of its own.
template <class T> size_t heldBytes(const T &object);
template <class T, class A> size_t heldBytes(const std::vector<T, A> &v) {
    size_t bytes = v.capacity() * sizeof(T);
    if constexpr (!std::is_trivially_copyable_v<T>)
        for (const T &element : v) bytes += heldBytes(element);
    return bytes;
}
template <class T> size_t heldBytes(const T &object) {
    if constexpr (requires { object.heldBytes(); }) return object.heldBytes();
    else return 0;
}

struct Owned {
    void *object;
    void (*release)(void *);
    size_t (*held)(const void *);
    void (*renew)(void *); // a new object in its place, at the same address
    const uint64_t *lastUse; // the round of releases in which it was last asked for
};

// The round of releases the calling thread is in: perThreadRelease starts the next one.
inline uint64_t &currentRound() {
    thread_local uint64_t round = 1;
    return round;
}

inline void releaseAll(void *list) {
    auto *owned = static_cast<std::vector<Owned> *>(list);
    for (auto it = owned->rbegin(); it != owned->rend(); ++it) it->release(it->object);
    delete owned;
}

inline pthread_key_t threadKey() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        if (pthread_key_create(&made, releaseAll) != 0) throw std::bad_alloc();
        return made;
    }();
    return key;
}

// The list of the calling thread, made on first use.
inline std::vector<Owned> &ownedByThisThread() {
    auto *owned = static_cast<std::vector<Owned> *>(pthread_getspecific(threadKey()));
    if (owned == nullptr) {
        auto list = std::make_unique<std::vector<Owned>>();
        if (pthread_setspecific(threadKey(), list.get()) != 0) throw std::bad_alloc();
        owned = list.release();
    }
    return *owned;
}

// The list of the calling thread, or null when it made none.
inline std::vector<Owned> *ownedIfAny() {
    return static_cast<std::vector<Owned> *>(pthread_getspecific(threadKey()));
}

} // namespace per_thread_detail

// The calling thread's T for the use `Site` (a type of the caller's, so that two uses of one T
// keep two objects), made by its default constructor on first use and freed when the thread
// ends. Not for use from a thread's own exit handlers.
template <class T, class Site = T> T &perThread() {
    thread_local T *mine = nullptr;
    thread_local uint64_t lastUse = 0;
    if (mine == nullptr) [[unlikely]] {
        std::vector<per_thread_detail::Owned> &owned = per_thread_detail::ownedByThisThread();
        owned.reserve(owned.size() + 1); // the push below cannot fail once the object is made
        auto made = std::make_unique<T>();
        owned.push_back({made.get(), [](void *object) { delete static_cast<T *>(object); },
                         [](const void *object) { return per_thread_detail::heldBytes(*static_cast<const T *>(object)); },
                         [](void *object) { *static_cast<T *>(object) = T(); }, &lastUse});
        mine = made.release();
    }
    lastUse = per_thread_detail::currentRound();
    return *mine;
}

// The bytes the calling thread's objects hold.
inline size_t perThreadHeldBytes() {
    const std::vector<per_thread_detail::Owned> *owned = per_thread_detail::ownedIfAny();
    size_t bytes = 0;
    if (owned != nullptr)
        for (const per_thread_detail::Owned &o : *owned) bytes += o.held(o.object);
    return bytes;
}

// Ends the calling thread's computation in progress: what is asked for from now on belongs to
// the next one.
inline void perThreadEndRound() {
    ++per_thread_detail::currentRound();
}

// Lets go of what the calling thread's objects hold, the largest first, until they hold at most
// `keptBytes`: each of those becomes a new object, its caches made again on their next use. The
// work arrays of one long computation would otherwise stay for the thread's life. Objects asked
// for in the computation that ended last (perThreadEndRound), or since, stay all the same: that
// computation may come again (the same long line typed twice), and each of their megabytes
// would be faulted in anew; a later release that finds them unused lets them go. Only between
// computations, when no reference into an object is in use.
inline void perThreadReleaseUnused(size_t keptBytes) {
    std::vector<per_thread_detail::Owned> *owned = per_thread_detail::ownedIfAny();
    if (owned == nullptr) return;
    const uint64_t lastRound = per_thread_detail::currentRound() - 1;
    size_t total = 0;
    for (const per_thread_detail::Owned &o : *owned) total += o.held(o.object);
    while (total > keptBytes) {
        per_thread_detail::Owned *largest = nullptr;
        size_t most = 0;
        for (per_thread_detail::Owned &o : *owned)
            if (const size_t held = o.held(o.object); held > most && *o.lastUse < lastRound) {
                most = held;
                largest = &o;
            }
        if (largest == nullptr) return;
        largest->renew(largest->object);
        total -= std::min(total, most);
        total += largest->held(largest->object); // a new object may hold a little
        if (largest->held(largest->object) >= most) return; // nothing more to let go
    }
}

// Ends the computation in progress and lets go of what the objects it did not ask for hold, past
// `keptBytes` (perThreadReleaseUnused).
inline void perThreadRelease(size_t keptBytes) {
    perThreadEndRound();
    perThreadReleaseUnused(keptBytes);
}

// Makes every object of the calling thread anew, its caches made again on their next use: after
// a computation that ended part-way (a stop, memory that ran out), so that no cache it was
// raising can outlive it half-made. Only between computations, when no reference into an object
// is in use. An object that finds no memory to be made anew stays as it is.
inline void perThreadRenew() noexcept {
    std::vector<per_thread_detail::Owned> *owned = per_thread_detail::ownedIfAny();
    if (owned == nullptr) return;
    for (per_thread_detail::Owned &o : *owned) {
        try {
            o.renew(o.object);
        } catch (const std::bad_alloc &) {
        }
    }
}
