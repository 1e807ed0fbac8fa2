// Work on every core: a loop whose iterations run side by side.
#pragma once

#include <cstddef>
#include <functional>

namespace rtl {

// The number of threads worth running at once (at least 1).
unsigned Kerne();

// Runs Teil(i) for every i in 0..Anzahl-1 on up to Kerne() threads, the
// caller's among them, and returns when all have ended. Iterations must not
// depend on each other. When iterations raise, the one with the lowest index
// is raised again here after every thread has ended.
void ParallelFuer(std::size_t Anzahl, const std::function<void(std::size_t)> &Teil);

// The same, while the caller's thread first runs Nebenbei (the other threads
// take iterations meanwhile) and then takes the iterations left; an empty
// Nebenbei is the loop alone. With a single core, Nebenbei runs first and the
// iterations after it. An exception of
// Nebenbei is raised again after every iteration has ended, before any of
// the iterations'.
void ParallelFuer(std::size_t Anzahl, const std::function<void(std::size_t)> &Teil,
                  const std::function<void()> &Nebenbei);

} // namespace rtl
