#include "rtl/parallel.h"

#include "rtl/vektorregister.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace rtl {

unsigned Kerne()
{
    static const unsigned k = std::max(1u, std::thread::hardware_concurrency());
    return k;
}

namespace {

// One loop: its iterations are taken in turn by whoever is free.
struct TAuftrag {
    std::size_t anzahl;
    const std::function<void(std::size_t)> &teil;
    std::vector<std::exception_ptr> fehler;
    std::atomic<std::size_t> naechster{0};

    TAuftrag(std::size_t n, const std::function<void(std::size_t)> &f) : anzahl(n), teil(f), fehler(n) {}

    void Arbeiten()
    {
        // the iterations are computations (the caller's thread may come from drawing)
        ObereVektorHaelftenFrei();
        for (std::size_t i; (i = naechster.fetch_add(1, std::memory_order_relaxed)) < anzahl;) {
            try {
                teil(i);
            } catch (...) {
                fehler[i] = std::current_exception();
            }
        }
    }
};

// Threads that stay for the whole run, so that a loop costs no thread starts
// and the work buffers a thread keeps (thread_local) are made once. One loop
// at a time uses them; a loop started while they are busy (from another
// thread, or from inside a loop) gets threads of its own.
class TPool {
public:
    TPool()
    {
        for (unsigned t = 1; t < Kerne(); ++t)
            FThreads.emplace_back([this](std::stop_token st) { Schleife(st); });
    }

    ~TPool()
    {
        {
            std::lock_guard<std::mutex> l(FMutex);
            for (auto &t : FThreads)
                t.request_stop();
        }
        FNeu.notify_all();
    }

    std::mutex Belegt;

    // Runs the loop with the pool's threads; the caller runs vorher() first
    // (when given; then every iteration may go to a pool thread).
    void Ausfuehren(TAuftrag &a, const std::function<void()> *vorher = nullptr)
    {
        const std::size_t frei = vorher ? a.anzahl : a.anzahl - 1;
        const unsigned helfer = static_cast<unsigned>(std::min<std::size_t>(FThreads.size(), frei));
        {
            std::lock_guard<std::mutex> l(FMutex);
            FAuftrag = &a;
            FOffen = helfer;
            FAktiv = helfer;
            ++FRunde;
        }
        FNeu.notify_all();
        if (vorher)
            (*vorher)();
        a.Arbeiten();
        std::unique_lock<std::mutex> l(FMutex);
        FFertig.wait(l, [this] { return FAktiv == 0; });
        FAuftrag = nullptr;
    }

private:
    void Schleife(std::stop_token st)
    {
        std::uint64_t gesehen = 0;
        for (;;) {
            TAuftrag *a;
            {
                std::unique_lock<std::mutex> l(FMutex);
                FNeu.wait(l, [&] { return st.stop_requested() || (FRunde != gesehen && FOffen > 0); });
                if (st.stop_requested())
                    return;
                gesehen = FRunde;
                --FOffen;
                a = FAuftrag;
            }
            a->Arbeiten();
            {
                std::lock_guard<std::mutex> l(FMutex);
                --FAktiv;
            }
            FFertig.notify_all();
        }
    }

    std::mutex FMutex;
    std::condition_variable FNeu, FFertig;
    TAuftrag *FAuftrag = nullptr;
    unsigned FOffen = 0, FAktiv = 0;
    std::uint64_t FRunde = 0;
    std::vector<std::jthread> FThreads;
};

TPool &Pool()
{
    static TPool p;
    return p;
}

} // namespace

namespace {

// Both forms of the loop: vorher, when given, runs on the caller's thread
// before it takes iterations and never raises.
void Fuer(std::size_t Anzahl, const std::function<void(std::size_t)> &Teil, const std::function<void()> *vorher)
{
    TAuftrag a(Anzahl, Teil);
    const std::size_t helfer = vorher ? Anzahl : Anzahl - 1;
    if (helfer == 0 || Kerne() == 1) {
        if (vorher)
            (*vorher)();
        a.Arbeiten();
    } else if (TPool &p = Pool(); p.Belegt.try_lock()) {
        std::lock_guard<std::mutex> l(p.Belegt, std::adopt_lock);
        p.Ausfuehren(a, vorher);
    } else {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < std::min<std::size_t>(Kerne() - 1, helfer); ++t)
            threads.emplace_back([&a] { a.Arbeiten(); });
        if (vorher)
            (*vorher)();
        a.Arbeiten();
    }
    for (const std::exception_ptr &e : a.fehler)
        if (e)
            std::rethrow_exception(e);
}

} // namespace

void ParallelFuer(std::size_t Anzahl, const std::function<void(std::size_t)> &Teil)
{
    if (Anzahl > 0)
        Fuer(Anzahl, Teil, nullptr);
}

void ParallelFuer(std::size_t Anzahl, const std::function<void(std::size_t)> &Teil,
                  const std::function<void()> &Nebenbei)
{
    if (!Nebenbei)
        return ParallelFuer(Anzahl, Teil);
    std::exception_ptr fehler;
    const std::function<void()> vorher = [&] {
        try {
            Nebenbei();
        } catch (...) {
            fehler = std::current_exception();
        }
    };
    try {
        Fuer(Anzahl, Teil, &vorher);
    } catch (...) {
        if (!fehler)
            throw;
    }
    if (fehler)
        std::rethrow_exception(fehler);
}

} // namespace rtl
