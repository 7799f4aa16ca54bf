#pragma once
// The bytes the process's allocator has handed out and not yet taken back: glibc's count in plain
// builds; under AddressSanitizer, whose allocator replaces glibc's, the sanitizer's own count.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define SHOOTER_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOOTER_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(SHOOTER_HEAP_FROM_SANITIZER)
// The sanitizer runtime's; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

inline std::size_t HeapInUse() {
#if defined(SHOOTER_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

inline const char* HeapCounter() {
#if defined(SHOOTER_HEAP_FROM_SANITIZER)
    return "__sanitizer_get_current_allocated_bytes";
#else
    return "mallinfo2().uordblks";
#endif
}
