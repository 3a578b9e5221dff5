#pragma once

namespace testsupport {

// True in a build with AddressSanitizer or ThreadSanitizer, which reserve terabytes of address
// space for their shadow memory: a test that limits the address space (ulimit -v) cannot run
// there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerNeedsAddressSpace = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitizerNeedsAddressSpace = true;
#else
inline constexpr bool kSanitizerNeedsAddressSpace = false;
#endif
#else
inline constexpr bool kSanitizerNeedsAddressSpace = false;
#endif

// True under ThreadSanitizer, which holds a signal back until the thread next calls into it: a
// process it runs may stay blocked in a system call with the signal still pending.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerDefersSignals = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kSanitizerDefersSignals = true;
#else
inline constexpr bool kSanitizerDefersSignals = false;
#endif
#else
inline constexpr bool kSanitizerDefersSignals = false;
#endif

} // namespace testsupport
