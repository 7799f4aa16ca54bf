/*
 * Builds a timeline of tweens and callbacks, then plays it by moving one playhead. Building calls
 * grow duration_ and record lastStart_, and AddItem keeps items_ sorted, which MoveTo relies on to
 * stop early. Once playing, Render turns a loop number and local time into a playhead position,
 * and MoveTo brings the children there and fires the callbacks it passes. Callbacks can kill the
 * sequence, so killed_ is checked again between items.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
constexpr double kEps = Time::kDueEpsilon;

// Negative, infinite and NaN times all become 0.
double Seconds(float s) { return std::isfinite(s) ? std::max(0.0, double(s)) : 0.0; }
}  // namespace

Sequence::Sequence(Key) : Tween(0.0) { ease_ = Ease::Linear; }

bool Sequence::Editable(const char* what) const {
    if (killed_ || touched_) {
        Log::Warning("Sequence.{}: a sequence cannot change once it has started or been killed", what);
        return false;
    }
    return true;
}

// upper_bound puts a new item behind those with an equal start, so a callback appended after a
// tween stays ahead of a tween appended next.
void Sequence::AddItem(Item item) {
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& i) { return start < i.start; });
    items_.insert(at, std::move(item));
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
    if (!tween) return;
    if (tween.get() == this || tween->nested_ || tween->killed_ || tween->touched_) {
        Log::Warning("Sequence: only a new tween that is in no other sequence can be added");
        return;
    }
    tween->nested_ = true;
    // An endless child is cut to one loop before Span is read, so the timeline's length comes from
    // a finite count.
    if (tween->loops_ < 0) tween->loops_ = 1;
    duration_ = std::max(duration_, start + tween->Span());
    lastStart_ = start;
    AddItem({start, std::move(tween), nullptr});
}

// An empty callback adds no item but still moves lastStart_ and may lengthen the sequence.
void Sequence::PlaceCallback(double start, Callback callback) {
    lastStart_ = start;
    duration_ = std::max(duration_, start);
    if (callback) AddItem({start, nullptr, std::move(callback)});
}

// A refused edit still returns the sequence, so call chains keep working.
std::shared_ptr<Sequence> Sequence::Append(std::shared_ptr<Tween> tween) {
    if (Editable("Append")) Place(duration_, std::move(tween));
    return Self();
}

// After appending tweens of 1 and 2 seconds, lastStart_ is 1, so a joined tween starts at 1.
std::shared_ptr<Sequence> Sequence::Join(std::shared_ptr<Tween> tween) {
    if (Editable("Join")) Place(lastStart_, std::move(tween));
    return Self();
}

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, std::shared_ptr<Tween> tween) {
    if (Editable("Insert")) Place(Seconds(atPosition), std::move(tween));
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (Editable("AppendInterval")) {
        // A Join after an interval starts together with the interval, not after it.
        lastStart_ = duration_;
        duration_ += Seconds(seconds);
    }
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback callback) {
    if (Editable("AppendCallback")) PlaceCallback(duration_, std::move(callback));
    return Self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atPosition, Callback callback) {
    if (Editable("InsertCallback")) PlaceCallback(Seconds(atPosition), std::move(callback));
    return Self();
}

std::vector<std::shared_ptr<Tween>> Sequence::Children() const {
    std::vector<std::shared_ptr<Tween>> out;
    for (const Item& item : items_)
        if (item.tween) out.push_back(item.tween);
    return out;
}

// With duration_ 4 and local 1, a linear forward loop puts the playhead at 1; a backward one turns
// x = 0.25 into 0.75 and puts it at 3.
void Sequence::Render(int64_t loop, double local, bool silent) {
    double x = duration_ > 0.0 ? local / duration_ : 1.0;
    if (Backwards(loop)) x = 1.0 - x;
    const double to = ease_ == Ease::Linear && !curve_ ? x * duration_ : EaseAt(x) * duration_;
    // Eases that leave [0, 1] are held at the ends of the timeline here.
    const double playhead = std::clamp(to, 0.0, duration_);

    if (lastLoop_ >= 0 && loop > lastLoop_) {
        // Finish the loop we were in, then turn round (yoyo) or go back to the start (restart).
        MoveTo(Backwards(lastLoop_) ? 0.0 : duration_, silent);
        if (killed_) return;
        if (!Backwards(loop) && !Backwards(lastLoop_)) {
            MoveTo(0.0, true);
            // Set explicitly because in a sequence of zero length the move to 0 counts as forward
            // and clears the flag.
            atLoopStart_ = true;
        }
    }
    lastLoop_ = loop;
    MoveTo(playhead, silent);
}

void Sequence::MoveTo(double to, bool silent) {
    const double from = playhead_;
    playhead_ = to;
    if (to >= from) {
        const bool fromStart = atLoopStart_;
        atLoopStart_ = false;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (killed_) return;
            const Item& item = items_[i];
            if (item.start > to + kEps) break;
            if (item.callback) {
                if (!silent && (fromStart || item.start > from + kEps)) Fire(item.callback, "a sequence callback");
                continue;
            }
            Tween& t = *item.tween;
            if (t.killed_) continue;
            const double local = std::clamp(to - item.start, 0.0, t.Span());
            // A child already at its clamped position is left alone, but an untouched one goes
            // through even at 0 so that it can start.
            if (t.touched_ && t.position_ == local) continue;
            t.GotoInternal(local, silent);
        }
    } else {
        // Walking backwards moves earlier children last, so they have the final word on a value
        // that several children drive.
        for (std::size_t i = items_.size(); i-- > 0;) {
            if (killed_) return;
            const Item& item = items_[i];
            if (item.callback) {
                // With duration_ 2, a callback at 2 fires on the way up; on the way down 2 < 2 -
                // kEps fails, so it is not repeated.
                if (!silent && item.start > to + kEps && item.start < from - kEps)
                    Fire(item.callback, "a sequence callback");
                continue;
            }
            Tween& t = *item.tween;
            if (t.killed_ || !t.touched_) continue;
            const double local = std::clamp(to - item.start, 0.0, t.Span());
            if (t.position_ == local) continue;
            t.GotoInternal(local, silent);
        }
        // Callbacks at 0 become due again for the next forward move.
        if (to <= kEps) atLoopStart_ = true;
    }
}

void Sequence::OnKilled() {
    for (const Item& item : items_)
        if (item.tween) item.tween->KillNow();
}

// Clearing the callbacks frees whatever they captured, which may include a pointer back to this
// sequence. The items themselves stay, so Children still lists the tweens.
void Sequence::Release() {
    Tween::Release();
    for (Item& item : items_) {
        if (item.tween) item.tween->Release();
        item.callback = nullptr;
    }
}

}  // namespace engine
