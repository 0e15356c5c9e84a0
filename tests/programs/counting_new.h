// A global operator new that counts what it hands out while counting is on, for the tests that
// prove a steady frame allocates nothing. Link counting_new.cpp into such a test binary only:
// it replaces the allocation functions of the whole program.
#pragma once

#include <atomic>

namespace korvane::test {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;

}  // namespace korvane::test
