/*
 * Replaces the program's global new and delete with malloc and free, and counts requests while a
 * flag is on. The plain, array and nothrow forms of new shown here all end in one helper, so a
 * request is counted once. A test zeroes the counter, sets the flag, runs its code and clears the
 * flag before reading.
 */
#include "tests/programs/counting_new.h"

#include <cstdlib>
#include <new>

namespace korvane::test {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace korvane::test

namespace {

using korvane::test::allocations;
using korvane::test::counting;

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure, so an empty request asks for
    // one byte.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The helper throws when memory runs out, and that must not leave a noexcept function.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
