// Replaces the global allocation functions with counting ones; the arrays, nothrow and aligned forms
// all come through here, so the count covers every heap allocation the benchmarks make.
//
// With SHOOTER_ALLOC_TRACE set, the allocations made inside an AllocationsPerIteration scope are also
// grouped by call stack and printed when it reports, as "count  module+offset ..." lines, most frequent
// first; scripts/alloc-trace turns the offsets into function names and lines.
#include "bench/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};

// Fixed storage only: the trace must not allocate while it records an allocation.
constexpr int kTraceDepth = 24;
constexpr int kTraceStacks = 512;
struct Stack {
    std::array<void*, kTraceDepth> frames{};
    int depth = 0;
    uint64_t count = 0;
};
std::array<Stack, kTraceStacks> stacks;
int stackCount = 0;
uint64_t droppedStacks = 0;
std::atomic<int> tracing{0};
thread_local bool inTrace = false;

bool TraceRequested() {
    static const bool requested = std::getenv("SHOOTER_ALLOC_TRACE") != nullptr;
    return requested;
}

void Record() {
    if (inTrace) return;
    inTrace = true;
    Stack probe;
    probe.depth = backtrace(probe.frames.data(), kTraceDepth);
    int i = 0;
    for (; i < stackCount; ++i)
        if (stacks[i].depth == probe.depth &&
            std::memcmp(stacks[i].frames.data(), probe.frames.data(), sizeof(void*) * probe.depth) == 0)
            break;
    if (i < stackCount) {
        ++stacks[i].count;
    } else if (stackCount < kTraceStacks) {
        probe.count = 1;
        stacks[stackCount++] = probe;
    } else {
        ++droppedStacks;
    }
    inTrace = false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) > 0) Record();
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}
}  // namespace

uint64_t bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }

void bench::detail::BeginTrace() {
    if (!TraceRequested()) return;
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the first traced allocation
    stackCount = 0;
    droppedStacks = 0;
    tracing.fetch_add(1);
}

void bench::detail::EndTrace(double iterations) {
    if (!TraceRequested()) return;
    tracing.fetch_sub(1);
    std::sort(stacks.begin(), stacks.begin() + stackCount,
              [](const Stack& a, const Stack& b) { return a.count > b.count; });
    std::fprintf(stderr, "allocation trace: %d stacks over %.0f iterations%s\n", stackCount, iterations,
                 droppedStacks ? " (some dropped)" : "");
    for (int i = 0; i < stackCount; ++i) {
        std::fprintf(stderr, "%llu ", static_cast<unsigned long long>(stacks[i].count));
        for (int f = 2; f < stacks[i].depth; ++f) {  // past Record and Allocate
            Dl_info info{};
            if (dladdr(stacks[i].frames[f], &info) && info.dli_fname) {
                // Return addresses point past the call; one byte back lands inside it.
                const auto offset = reinterpret_cast<uintptr_t>(stacks[i].frames[f]) -
                                    reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
                std::fprintf(stderr, " %s+0x%lx", info.dli_fname, static_cast<unsigned long>(offset));
            } else {
                std::fprintf(stderr, " ?");
            }
        }
        std::fprintf(stderr, "\n");
    }
}

void* operator new(std::size_t size) {
    if (void* p = Allocate(size, alignof(std::max_align_t))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
