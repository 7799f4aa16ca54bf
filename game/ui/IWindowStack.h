#pragma once
// The window queue as the bootstrap, the level managers, the windows and the tutorials see it: they
// show and find windows by type. A request for type T means the first window of the interface
// root that is a T or derives from it.
//
// The typed calls are templates over one virtual core each, keyed by a test of a window's type,
// so a test can put a small stack of its own in place of the window manager.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/promise/Promise.h"

class BaseWindow;
class TutorBlockWindow;

class IWindowStack {
public:
    // Whether a window is of the requested type.
    using WindowTypeTest = bool (*)(const BaseWindow&);
    template <class T>
    static bool IsA(const BaseWindow& window) {
        return dynamic_cast<const T*>(&window) != nullptr;
    }

    virtual ~IWindowStack() = default;

    // Queues the window of type T: shown at once when no window is up, else after those before it.
    // `insert` puts it at the front of the queue; `forceShow` hides the active window for it and
    // brings that one back right after.
    template <class T>
    void ShowWindow(bool insert = false, bool forceShow = false) {
        ShowWindowOf(&IsA<T>, insert, forceShow);
    }
    // Shows the window of type T over the active one, leaving the queue alone.
    template <class T>
    void ShowWindowOver() {
        ShowWindowOverOf(&IsA<T>);
    }
    // Shows the tutorial overlay of type T over everything until the promise settles; none when
    // there is no such window or it is no overlay.
    template <class T>
    engine::Ref<TutorBlockWindow> ShowTutorialOver(std::shared_ptr<engine::Promise<>> callback) {
        return ShowTutorialOverOf(&IsA<T>, std::move(callback));
    }
    template <class T>
    engine::Ref<T> GetWindow() {
        return GetWindowOf(&IsA<T>).template As<T>();
    }
    // Whether a window of type T waits in the queue (the active one is not in it).
    template <class T>
    bool WindowInStack() const {
        return WindowInStackOf(&IsA<T>);
    }
    virtual bool IsAnyActiveWindow() const = 0;
    virtual bool WindowInStackOf(WindowTypeTest isA) const = 0;

    virtual void ShowWindowOf(WindowTypeTest isA, bool insert, bool forceShow) = 0;
    virtual void ShowWindowOverOf(WindowTypeTest isA) = 0;
    virtual engine::Ref<TutorBlockWindow> ShowTutorialOverOf(WindowTypeTest isA,
                                                             std::shared_ptr<engine::Promise<>> callback) = 0;
    virtual engine::Ref<BaseWindow> GetWindowOf(WindowTypeTest isA) = 0;
};
