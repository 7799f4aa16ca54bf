#pragma once
// A timeline of tweens and callbacks that plays as one tween. A tween placed in a sequence is no
// longer advanced by the manager; the sequence moves it, reads its start value when the playhead
// first reaches it, and rewinds the children in reverse order when it loops back. A sequence can
// only be built before its first frame.
//
// Callbacks fire when the playhead passes them, in timeline order with the tweens (a callback
// appended after a tween runs after that tween's OnComplete, in the same frame).
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    explicit Sequence(Key);

    // After everything so far (intervals included).
    std::shared_ptr<Sequence> Append(std::shared_ptr<Tween> tween);
    // At the start of the last tween, callback or interval added.
    std::shared_ptr<Sequence> Join(std::shared_ptr<Tween> tween);
    // At `atPosition` seconds; may overlap others and lengthen the sequence.
    std::shared_ptr<Sequence> Insert(float atPosition, std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Callback callback);
    std::shared_ptr<Sequence> InsertCallback(float atPosition, Callback callback);

    // The settings of Tween, answering the sequence.
    std::shared_ptr<Sequence> SetEase(Ease ease, float overshoot = kDefaultOvershoot) {
        Tween::SetEase(ease, overshoot);
        return Self();
    }
    std::shared_ptr<Sequence> SetEase(EaseFunction curve) {
        Tween::SetEase(std::move(curve));
        return Self();
    }
    std::shared_ptr<Sequence> SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return Self();
    }
    std::shared_ptr<Sequence> SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return Self();
    }
    std::shared_ptr<Sequence> SetUpdate(bool unscaled) {
        Tween::SetUpdate(unscaled);
        return Self();
    }
    std::shared_ptr<Sequence> SetLink(Object& owner) {
        Tween::SetLink(owner);
        return Self();
    }
    template <class T>
    std::shared_ptr<Sequence> SetLink(const Ref<T>& owner) {
        Tween::SetLink(owner);
        return Self();
    }
    std::shared_ptr<Sequence> SetTarget(Object& target) {
        Tween::SetTarget(target);
        return Self();
    }
    std::shared_ptr<Sequence> SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return Self();
    }
    std::shared_ptr<Sequence> OnStart(Callback callback) {
        Tween::OnStart(std::move(callback));
        return Self();
    }
    std::shared_ptr<Sequence> OnUpdate(Callback callback) {
        Tween::OnUpdate(std::move(callback));
        return Self();
    }
    std::shared_ptr<Sequence> OnStepComplete(Callback callback) {
        Tween::OnStepComplete(std::move(callback));
        return Self();
    }
    std::shared_ptr<Sequence> OnComplete(Callback callback) {
        Tween::OnComplete(std::move(callback));
        return Self();
    }
    std::shared_ptr<Sequence> OnKill(Callback callback) {
        Tween::OnKill(std::move(callback));
        return Self();
    }

    // The nested tweens, in timeline order.
    std::vector<std::shared_ptr<Tween>> Children() const;

private:
    friend class TweenManager;

    struct Item {
        double start;
        std::shared_ptr<Tween> tween;  // either a tween
        Callback callback;             // or a callback
    };

    std::shared_ptr<Sequence> Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    bool Editable(const char* what) const;
    void Place(double start, std::shared_ptr<Tween> tween);
    void PlaceCallback(double start, Callback callback);
    void AddItem(Item item);

    void Render(int64_t loop, double local, bool silent) override;
    void OnKilled() override;
    void Release() override;
    // Moves the playhead to `to` seconds of one loop, driving children and passing callbacks.
    void MoveTo(double to, bool silent);

    std::vector<Item> items_;  // sorted by start; equal starts keep the order they were added in
    double lastStart_ = 0.0;
    double playhead_ = 0.0;
    int64_t lastLoop_ = -1;
    bool atLoopStart_ = true;  // callbacks at the playhead itself are still due
};

}  // namespace engine
