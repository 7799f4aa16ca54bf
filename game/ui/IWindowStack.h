#pragma once

// The stack of open windows, shared by the window manager and the services that open windows.
// Nothing is asked of it yet; the window manager fills it in.
class IWindowStack {
public:
    virtual ~IWindowStack() = default;
};
