#pragma once
// LC_ASSERT(condition, "what went wrong"): a programmer's error (an empty
// Ref used, an object parented under its own child, a tree edited in the
// middle of a walk) stops the program at once with the place and the
// reason. On in debug and sanitizer builds (LANCAFE_ASSERTS); in a release
// build the condition is not even evaluated.
//
// Content problems (a scene that lacks an object) are not asserts: they are
// logged with the object's path and the game goes on.

namespace lc::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace lc::detail

#if defined(LANCAFE_ASSERTS)
#define LC_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::lc::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define LC_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
