#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Calls f on each live tween under `t` (itself, then nested ones) until f returns false.
template <class F>
bool Visit(Tween& t, F&& f) {
    if (!t.IsActive()) return true;
    if (!f(t)) return false;
    if (auto* seq = dynamic_cast<Sequence*>(&t))
        for (auto& child : seq->Children())
            if (!Visit(*child, f)) return false;
    return true;
}

}  // namespace

TweenManager::TweenManager(Time& time)
    : time_(time), lastScaled_(time.frameTimeExact()), lastUnscaled_(time.unscaledTimeExact()) {}

TweenManager::~TweenManager() { Clear(); }

std::shared_ptr<Sequence> TweenManager::CreateSequence() { return Add(std::make_shared<Sequence>(Tween::Key{})); }

void TweenManager::Update() {
    // Differences of the exact clocks rather than the float frame times, so that long tweens
    // do not drift.
    const double now = time_.frameTimeExact();
    const double nowUnscaled = time_.unscaledTimeExact();
    const double scaled = now - lastScaled_;
    const double unscaled = nowUnscaled - lastUnscaled_;
    lastScaled_ = now;
    lastUnscaled_ = nowUnscaled;

    updating_ = true;
    // Entries are never removed during the pass, so the vector keeps every tween alive even when
    // a callback drops the last handle; new ones land past `count` and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->killed_ || t->nested_) continue;
        if (!t->LinksAlive()) {
            t->KillNow();
            continue;
        }
        if (t->paused_ || t->completed_) continue;
        t->Advance(t->unscaled_ ? unscaled : scaled);
    }
    updating_ = false;

    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        if (t->killed_) {
            t->Release();
            return true;
        }
        return t->nested_;  // its sequence owns it now
    });
}

int TweenManager::Kill(const Object& target, bool complete) {
    std::vector<std::shared_ptr<Tween>> found;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i]->nested_) continue;
        Visit(*tweens_[i], [&](Tween& t) {
            if (t.target_.set && t.target_.object.get() == &target) found.push_back(t.shared_from_this());
            return true;
        });
    }
    int killed = 0;
    for (auto& t : found) {
        if (!t->IsActive()) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Index loop: a callback may create tweens (they survive this call).
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto t = tweens_[i];
        if (t->killed_ || t->nested_) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Object& target) const {
    for (auto& top : tweens_) {
        if (top->nested_) continue;
        const bool more = Visit(*top, [&](Tween& t) { return !(t.target_.set && t.target_.object.get() == &target); });
        if (!more) return true;
    }
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed_ && !t->nested_; }));
}

void TweenManager::Clear() {
    std::function<void(Tween&)> abandon = [&](Tween& t) {
        t.killed_ = true;
        if (auto* seq = dynamic_cast<Sequence*>(&t))
            for (auto& child : seq->Children()) abandon(*child);
    };
    for (auto& t : tweens_) abandon(*t);
    // From inside a pass, the pass's own clean-up releases them.
    if (updating_) return;
    auto all = std::move(tweens_);
    tweens_.clear();
    for (auto& t : all) t->Release();
}

TweenManager& CurrentTweens() { return Engine::Current().tweens(); }

}  // namespace engine
