#pragma once
// A queue's contents taken into a kept vector for one pass over them, so that a steady frame reuses
// the capacity of both instead of growing a fresh vector each time. The queue may take new entries
// while the pass runs (they wait for the next pass); a pass that runs again inside itself takes a
// vector of its own.
#include <vector>

namespace engine {

template <class T>
class BatchBuffer {
public:
    class Batch {
    public:
        Batch(BatchBuffer& owner, std::vector<T>& queue) : owner_(owner), nested_(owner.busy_) {
            items_ = nested_ ? &own_ : &owner.kept_;
            owner_.busy_ = true;
            items_->swap(queue);
        }
        ~Batch() {
            items_->clear();  // keeps the capacity for the next pass
            if (!nested_) owner_.busy_ = false;
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        std::vector<T>& items() { return *items_; }
        auto begin() { return items_->begin(); }
        auto end() { return items_->end(); }

    private:
        BatchBuffer& owner_;
        bool nested_;
        std::vector<T> own_;
        std::vector<T>* items_;
    };

    // Moves what the queue holds into the batch; the queue is left empty.
    Batch Take(std::vector<T>& queue) { return Batch(*this, queue); }

private:
    std::vector<T> kept_;
    bool busy_ = false;
};

}  // namespace engine
