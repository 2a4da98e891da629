// Ends the program with a thread still holding a block of a loaded library's
// thread-local storage that starts 16 bytes into a page, the one place where
// the sanitizer runtime takes the two words before a block for an old C
// library's header. The leak check at exit then scans such a thread.
//
//   parked_tls <module> [leak]
//
// Prints "parked" once such a thread is parked; with "leak" it also drops a
// block of its own, which the leak check must report. Exits with 2 when no
// block came to that place.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// 1: the thread's block is in place and the thread stays; 2: it is not.
std::atomic<int> verdict;

void *volatile dropped = nullptr;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: parked_tls <module> [leak]\n", stderr);
        return 2;
    }
    void *module = dlopen(argv[1], RTLD_NOW);
    const auto slot = module ? reinterpret_cast<void **(*)()>(dlsym(module, "Slot")) : nullptr;
    if (!slot) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    // Every new thread gets a new block; where it lands depends on what the
    // allocator handed out before, so try until one lands in the place.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        verdict = 0;
        std::thread thread([slot] {
            const bool inPlace = reinterpret_cast<std::uintptr_t>(slot()) % 4096 == 16;
            verdict = inPlace ? 1 : 2;
            verdict.notify_one();
            while (inPlace)
                pause();
        });
        verdict.wait(0);
        if (verdict == 1) {
            thread.detach();
            if (argc > 2 && std::strcmp(argv[2], "leak") == 0) {
                dropped = std::malloc(64);
                dropped = nullptr;
            }
            // Flushed now: a leak check that fails at exit aborts before
            // the output buffers would be.
            std::puts("parked");
            std::fflush(stdout);
            return 0;
        }
        thread.join();
    }
    std::fputs("no thread-local block started 16 bytes into a page\n", stderr);
    return 2;
}
