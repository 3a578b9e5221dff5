#pragma once

// Which sanitizers this build runs under: GCC names them by macro, clang by __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAWLIX_TEST_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define TRAWLIX_TEST_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TRAWLIX_TEST_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define TRAWLIX_TEST_TSAN 1
#endif

namespace testsupport {

// True in a build with AddressSanitizer or ThreadSanitizer, which reserve terabytes of address
// space for their shadow memory: a test that limits the address space (ulimit -v) cannot run
// there.
#if defined(TRAWLIX_TEST_ASAN) || defined(TRAWLIX_TEST_TSAN)
inline constexpr bool kSanitizerNeedsAddressSpace = true;
#else
inline constexpr bool kSanitizerNeedsAddressSpace = false;
#endif

// True under ThreadSanitizer, which holds a signal back until the thread next calls into it: a
// process it runs may stay blocked in a system call with the signal still pending.
#if defined(TRAWLIX_TEST_TSAN)
inline constexpr bool kSanitizerDefersSignals = true;
#else
inline constexpr bool kSanitizerDefersSignals = false;
#endif

// True under ThreadSanitizer, which ends a child forked from a process with threads as soon
// as the child starts a thread of its own.
#if defined(TRAWLIX_TEST_TSAN)
inline constexpr bool kSanitizerForbidsThreadsAfterFork = true;
#else
inline constexpr bool kSanitizerForbidsThreadsAfterFork = false;
#endif

} // namespace testsupport
