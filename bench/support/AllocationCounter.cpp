// Counts every heap allocation of a benchmark binary. In a normal build the C allocator itself is
// replaced (operator new, Bullet's and Detour's allocations all pass through malloc); under the
// sanitizers, which own malloc, only operator new is counted.

#include "bench/support/AllocationCounter.h"

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RAVELMOOR_COUNT_OPERATOR_NEW 1
#else
#define RAVELMOOR_COUNT_OPERATOR_NEW 0
#endif

namespace ravelmoor {
namespace {

// Constant-initialised, so it is ready for allocations made before any constructor has run.
// Relaxed order is enough, as this is a plain total that guards no other data.
std::atomic<std::uint64_t> allocationCount{0};

}  // namespace

std::uint64_t AllocationsSoFar() { return allocationCount.load(std::memory_order_relaxed); }

}  // namespace ravelmoor

#if !RAVELMOOR_COUNT_OPERATOR_NEW

namespace ravelmoor {
namespace {

// The code of the GL driver's libraries, found once when attribution begins; fixed room, since
// nothing here may allocate.
struct CodeRange {
  // Half-open: end is the first address past the segment.
  std::uintptr_t begin = 0, end = 0;
};
// Segments past this number are dropped, and allocations made from them would count as ours.
constexpr int kMaxDriverRanges = 64;
CodeRange driverRanges[kMaxDriverRanges];
int driverRangeCount = 0;

std::atomic<bool> attributing{false};
std::atomic<std::uint64_t> driverAllocations{0};
std::atomic<std::uint64_t> ourAllocations{0};
// Set while this thread walks its stack: the unwinder's own first allocation counts as nothing.
thread_local bool walkingStack = false;

// Mesa and the GL dispatch in front of it: the loader libraries, the drivers, their LLVM.
bool IsDriverLibrary(const char* path) {
  // Only the file name counts, not the directory, and matching by prefix leaves room for version
  // suffixes: a path ending in /libGL.so.1 matches, and swrast_dri.so does through the test at the
  // end.
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  for (const char* prefix : {"libGL", "libEGL", "libGLX", "libGLdispatch", "libglapi", "libgallium", "libLLVM",
                             "libepoxy", "libgbm", "libdrm", "libxcb-glx", "libvulkan"}) {
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  }
  return std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "mesa") != nullptr;
}

// dl_iterate_phdr calls this for each loaded object and stops at a non-zero result, so it returns
// 0 even for the libraries it skips.
int CollectDriverRanges(dl_phdr_info* info, std::size_t, void*) {
  if (!info->dlpi_name || !IsDriverLibrary(info->dlpi_name)) return 0;
  for (int i = 0; i < info->dlpi_phnum && driverRangeCount < kMaxDriverRanges; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    // Return addresses on a stack lie in code, so the loaded executable segments are enough.
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    // Segment addresses are relative to where the library was loaded: base 0x7f0000000000, vaddr
    // 0x1000 and memsz 0x2000 give 0x7f0000001000 up to 0x7f0000003000.
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    driverRanges[driverRangeCount++] = {begin, begin + segment.p_memsz};
  }
  return 0;
}

bool InDriver(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  for (int i = 0; i < driverRangeCount; ++i) {
    if (at >= driverRanges[i].begin && at < driverRanges[i].end) return true;
  }
  return false;
}

// Runs inside the replaced allocator. Outside an attributed stretch it does no more than read the
// switch and return, which keeps timed loops free of stack walks.
void Attribute() {
  if (!attributing.load(std::memory_order_relaxed) || walkingStack) return;
  // backtrace can allocate, which comes back here through malloc; the flag makes that inner call
  // return at once instead of recursing. It is per thread, so other threads go on being
  // attributed.
  walkingStack = true;
  void* frames[64];
  const int depth = backtrace(frames, 64);
  bool driver = false;
  // Frame 0 is this function itself. One driver frame among the 64 collected makes the allocation
  // the driver's, even if a library it called did the asking.
  for (int i = 1; i < depth && !driver; ++i) driver = InDriver(frames[i]);
  (driver ? driverAllocations : ourAllocations).fetch_add(1, std::memory_order_relaxed);
  walkingStack = false;
}

}  // namespace

// The order matters: ranges, then the unwinder's warm-up, then the zeroed totals, and the switch
// last, so that no allocation is judged against a half-filled table. Libraries loaded after this
// call are unknown to InDriver.
void BeginAttributingAllocations() {
  driverRangeCount = 0;
  dl_iterate_phdr(CollectDriverRanges, nullptr);
  // The unwinder loads itself at its first use; that happens here, not in a counted frame.
  void* frames[4];
  backtrace(frames, 4);
  driverAllocations = 0;
  ourAllocations = 0;
  attributing = true;
}

AllocationSplit EndAttributingAllocations() {
  attributing = false;
  return {driverAllocations.load(), ourAllocations.load()};
}

}  // namespace ravelmoor

extern "C" {
// glibc's own entry points behind the public names. The replacements have to call these, as
// calling malloc from malloc would recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
  ravelmoor::allocationCount.fetch_add(1, std::memory_order_relaxed);
  ravelmoor::Attribute();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  ravelmoor::allocationCount.fetch_add(1, std::memory_order_relaxed);
  ravelmoor::Attribute();
  return __libc_calloc(count, size);
}
// A reallocation may move the block: it counts as an allocation unless it frees.
void* realloc(void* memory, std::size_t size) {
  if (size != 0) {
    ravelmoor::allocationCount.fetch_add(1, std::memory_order_relaxed);
    ravelmoor::Attribute();
  }
  return __libc_realloc(memory, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  ravelmoor::allocationCount.fetch_add(1, std::memory_order_relaxed);
  ravelmoor::Attribute();
  return __libc_memalign(alignment, size);
}
// memalign does the counting, so neither this nor posix_memalign may count again.
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  void* block = memalign(alignment, size);
  // Failure is reported through the return value, and *memory is left as it was.
  if (!block) return 12;  // ENOMEM
  *memory = block;
  return 0;
}
// Replaced along with malloc so that blocks go back to the allocator they came from. Frees are not
// counted.
void free(void* memory) { __libc_free(memory); }
}

#else

namespace ravelmoor {

void BeginAttributingAllocations() {}
// Both halves of the split stay at zero in this build.
AllocationSplit EndAttributingAllocations() { return {}; }

namespace {

// Counts a request once, however often the loop retries it. After a failure the installed new
// handler runs, which may free memory, throw or end the program; without a handler the result is
// null and the caller decides whether to throw.
void* CountedAllocate(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  for (;;) {
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    handler();
  }
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants the size to be a multiple of the alignment.
  const std::size_t rounded = (size + align - 1) / align * align;
  for (;;) {
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    handler();
  }
}

void* AllocateOrThrow(std::size_t size) {
  if (void* memory = CountedAllocate(size)) return memory;
  throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  if (void* memory = CountedAllocateAligned(size, alignment)) return memory;
  throw std::bad_alloc();
}

}  // namespace
}  // namespace ravelmoor

// The throwing forms turn a null into std::bad_alloc; the nothrow forms hand it to the caller.
void* operator new(std::size_t size) { return ravelmoor::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return ravelmoor::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return ravelmoor::CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ravelmoor::CountedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return ravelmoor::AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return ravelmoor::AllocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return ravelmoor::CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return ravelmoor::CountedAllocateAligned(size, alignment);
}

// free takes blocks from malloc and aligned_alloc alike, so the sized, aligned and plain forms do
// the same and ignore their extra arguments.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

#endif
