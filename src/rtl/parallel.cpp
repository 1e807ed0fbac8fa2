#include "rtl/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace rtl {

unsigned Kerne()
{
    static const unsigned k = std::max(1u, std::thread::hardware_concurrency());
    return k;
}

void ParallelFuer(std::size_t Anzahl, const std::function<void(std::size_t)> &Teil)
{
    if (Anzahl == 0)
        return;
    std::vector<std::exception_ptr> fehler(Anzahl);
    std::atomic<std::size_t> naechster{0};
    auto arbeiter = [&] {
        for (std::size_t i; (i = naechster.fetch_add(1, std::memory_order_relaxed)) < Anzahl;) {
            try {
                Teil(i);
            } catch (...) {
                fehler[i] = std::current_exception();
            }
        }
    };
    const std::size_t helfer = std::min<std::size_t>(Kerne(), Anzahl) - 1;
    {
        std::vector<std::jthread> threads;
        threads.reserve(helfer);
        for (std::size_t t = 0; t < helfer; ++t)
            threads.emplace_back(arbeiter);
        arbeiter();
    }
    for (const std::exception_ptr &e : fehler)
        if (e)
            std::rethrow_exception(e);
}

} // namespace rtl
