// A library opened at run time with one thread-local pointer: the loader gives each thread that
// first touches it a block of the heap for it (dynamic TLS), as it does for the image plugins'
// JPEG library when a screenshot is saved.
extern "C" __attribute__((visibility("default"))) void** QmkDynamicTlsSlot() {
    static thread_local void* slot = nullptr;
    return &slot;
}
