// The leak check at the end of a test program, with a block of dynamic TLS where the sanitizer
// runtime of GCC 12 misreads it.
//
// The runtime's __tls_get_addr hook takes a block whose address lies 16 bytes past a page start
// for one laid out by a glibc older than 2.25 and reads the 16 bytes before it as that block's
// start and size. Since glibc 2.25 a block is plain malloc'd memory, so those bytes are the
// allocator's chunk header, and the leak check's tracer then scans that invented range and dies
// on signal 11 ("LeakSanitizer has encountered a fatal error") after every test passed. Where the
// block lands depends on everything the program allocated before, so it struck test programs
// that save a JPEG (the plugin's library has a thread-local) now and then, by heap layout.
//
// This program puts the thread's block of qmkDynamicTlsModule exactly there, keeps a heap object
// reachable only through it, and ends. With the test programs' sanitizer options it must end
// cleanly: no fatal error, and no leak reported for the object (the block is still scanned: the
// loader's allocations are roots of the leak check). With --leak it loses one object of 24 bytes
// too, which the check must still report.
//
// Exit 77: the block could not be put there (another allocator); the check is skipped.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Freed memory goes back to the thread's allocator cache at once, so that the next allocation of
// its size is the chunk chosen below (the quarantines would hold it back).
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr std::uintptr_t kPageMask = 4095;
// Where the runtime's hook mistakes a block for an old glibc's: 16 bytes past a page start.
constexpr std::uintptr_t kMisreadOffset = 16;
constexpr int kMaxChunks = 8192;

// Chunks of the size class of the module's block (one pointer), kept until the end.
void* kept[kMaxChunks];

// Overwrites the stack below the caller, so that no pointer a returned call left there is found.
__attribute__((noinline)) void ClearStack() {
    volatile char area[64 * 1024];
    for (auto& c : area) {
        c = 0;
    }
}

__attribute__((noinline)) void HoldInDynamicTls(void** slot) {
    *slot = new int[4];
}

__attribute__((noinline)) void LoseObject() {
    int* volatile lost = new int[6]; // 24 bytes
    lost[0] = 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool leak = argc > 1 && std::strcmp(argv[1], "--leak") == 0;
    void* module = dlopen(QMK_DYNAMIC_TLS_MODULE, RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot open %s: %s\n", QMK_DYNAMIC_TLS_MODULE, dlerror());
        return 2;
    }
    using TSlot = void** (*)();
    const auto slotOf = reinterpret_cast<TSlot>(dlsym(module, "QmkDynamicTlsSlot"));
    if (slotOf == nullptr) {
        std::fprintf(stderr, "no QmkDynamicTlsSlot in %s\n", QMK_DYNAMIC_TLS_MODULE);
        return 2;
    }

    // A chunk of the block's size that starts 16 bytes past a page start, freed just before the
    // loader allocates this thread's block: the loader gets it.
    void* chosen = nullptr;
    int count = 0;
    while (chosen == nullptr && count < kMaxChunks) {
        void* chunk = std::malloc(sizeof(void*));
        if ((reinterpret_cast<std::uintptr_t>(chunk) & kPageMask) == kMisreadOffset) {
            chosen = chunk;
        } else {
            kept[count++] = chunk;
        }
    }
    if (chosen == nullptr) {
        std::fprintf(stderr, "no chunk 16 bytes past a page start: check skipped\n");
        return 77;
    }
    const auto wanted = reinterpret_cast<std::uintptr_t>(chosen);
    std::free(chosen);
    void** slot = slotOf(); // this thread's first use: the loader allocates its block now
    if (reinterpret_cast<std::uintptr_t>(slot) != wanted) {
        std::fprintf(stderr, "the block is at %p, not 16 bytes past a page start: check skipped\n",
                     static_cast<void*>(slot));
        return 77;
    }
    std::printf("dynamic TLS block at %p\n", static_cast<void*>(slot));
    std::fflush(stdout);

    HoldInDynamicTls(slot);
    if (leak) {
        LoseObject();
    }
    for (int i = 0; i < count; ++i) {
        std::free(kept[i]);
    }
    slot = nullptr;
    ClearStack();
    return 0; // the leak check runs after this, at exit
}
