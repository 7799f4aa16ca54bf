#pragma once
// Base of scene objects and components: identity and the two-stage destruction state.
#include <cstdint>
#include <memory>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    // Destroy was called; the object stays readable until the end of the frame.
    bool IsMarkedForDestroy() const { return marked_; }
    // The end-of-frame pass has run its destruction hooks; every Ref to it reads as null.
    bool IsDestroyed() const { return destroyed_; }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    uint64_t id_;
    bool marked_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
