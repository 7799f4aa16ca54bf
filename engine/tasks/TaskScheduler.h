#pragma once
// Placeholder until the coroutine scheduler lands.
namespace engine {
class Time;
class TaskScheduler {
public:
    explicit TaskScheduler(const Time&) {}
    void ResumeFixedStep() {}
    void ResumeFrame() {}
    void ResumeEndOfFrame() {}
    void CancelAll() {}
};
}  // namespace engine
