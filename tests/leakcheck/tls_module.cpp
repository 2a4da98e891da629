// A library loaded at run time with a thread-local variable: the dynamic
// linker gives each thread that touches it a block of its own on the heap,
// as it does for the sound driver's library.
thread_local void *slot = nullptr;

extern "C" void **Slot() { return &slot; }
