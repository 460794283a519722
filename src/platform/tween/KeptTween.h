#pragma once
// A value tween that its component starts again and again (a pose blend
// every frame): restarted in its slot while it runs, made anew once it has
// ended. Only the newest of tweens on one value is ever seen, so one kept
// tween shows what a new one each time would, without a pile of them.
// A copy of the component (a template's instance) starts without one.
#include <optional>
#include <utility>

#include "platform/tween/Tween.h"

namespace lc {

class KeptTween {
public:
    KeptTween() = default;
    KeptTween(const KeptTween&) {}
    KeptTween& operator=(const KeptTween&) {
        tween_.reset();
        return *this;
    }

    // Starts the kept tween again from `from` to `to` (Tween::Restart), or,
    // when none runs, keeps the one `make` returns.
    template <class Make>
    void Start(double from, double to, Make&& make) {
        if (tween_ && tween_->Restart(from, to)) return;
        tween_.emplace(std::forward<Make>(make)());
    }

private:
    std::optional<Tween> tween_;
};

}  // namespace lc
