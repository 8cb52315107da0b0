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

#include <memory>
#include <new>
#include <vector>

namespace per_thread_detail {

struct Owned {
    void *object;
    void (*release)(void *);
};

inline void releaseAll(void *list) {
    auto *owned = static_cast<std::vector<Owned> *>(list);
    for (auto it = owned->rbegin(); it != owned->rend(); ++it) it->release(it->object);
    delete owned;
}

// The list of the calling thread, made on first use.
inline std::vector<Owned> &ownedByThisThread() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        if (pthread_key_create(&made, releaseAll) != 0) throw std::bad_alloc();
        return made;
    }();
    auto *owned = static_cast<std::vector<Owned> *>(pthread_getspecific(key));
    if (owned == nullptr) {
        auto list = std::make_unique<std::vector<Owned>>();
        if (pthread_setspecific(key, list.get()) != 0) throw std::bad_alloc();
        owned = list.release();
    }
    return *owned;
}

} // namespace per_thread_detail

// The calling thread's T for the use `Site` (a type of the caller's, so that two uses of one T
// keep two objects), made by its default constructor on first use and freed when the thread
// ends. Not for use from a thread's own exit handlers.
template <class T, class Site = T> T &perThread() {
    thread_local T *mine = nullptr;
    if (mine == nullptr) [[unlikely]] {
        std::vector<per_thread_detail::Owned> &owned = per_thread_detail::ownedByThisThread();
        owned.reserve(owned.size() + 1); // the push below cannot fail once the object is made
        auto made = std::make_unique<T>();
        owned.push_back({made.get(), [](void *object) { delete static_cast<T *>(object); }});
        mine = made.release();
    }
    return *mine;
}
