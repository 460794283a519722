#pragma once
// What a tween calls when it ends, kept inside the tween's own record: a
// customer's turn or a banknote's flight ends with a call that captures a
// reference or two, and a steady frame must not allocate to remember it. A
// call too large for the record does not compile, so none falls back to the
// heap unseen.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/log/Assert.h"

namespace lc {

class TweenCall {
public:
    static constexpr std::size_t kCapacity = 64;

    TweenCall() = default;
    TweenCall(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCall> &&
                                                std::is_invocable_r_v<void, std::decay_t<F>&>>>
    TweenCall(F&& f) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= kCapacity, "a completion call too large for a tween's record");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "a completion call aligned past the record");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "a completion call that may throw when moved");
        if constexpr (std::is_same_v<Stored, std::function<void()>>)
            if (!f) return;  // an empty function is no call
        ::new (static_cast<void*>(buffer_)) Stored(std::forward<F>(f));
        ops_ = &OpsOf<Stored>::kOps;
    }
    TweenCall(TweenCall&& other) noexcept { MoveFrom(other); }
    TweenCall& operator=(TweenCall&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    TweenCall& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    TweenCall(const TweenCall&) = delete;
    TweenCall& operator=(const TweenCall&) = delete;
    ~TweenCall() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() {
        LC_ASSERT(ops_, "an empty completion call called");
        ops_->call(buffer_);
    }

private:
    struct Ops {
        void (*call)(void*);
        void (*move)(void* to, void* from);  // constructs at `to`, destroys `from`
        void (*destroy)(void*);
    };
    template <class Stored>
    struct OpsOf {
        static void Call(void* p) { (*static_cast<Stored*>(p))(); }
        static void Move(void* to, void* from) {
            Stored* source = static_cast<Stored*>(from);
            ::new (to) Stored(std::move(*source));
            source->~Stored();
        }
        static void Destroy(void* p) { static_cast<Stored*>(p)->~Stored(); }
        static constexpr Ops kOps{&Call, &Move, &Destroy};
    };

    void MoveFrom(TweenCall& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(buffer_, other.buffer_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() {
        if (!ops_) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(buffer_);
    }

    alignas(std::max_align_t) unsigned char buffer_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace lc
