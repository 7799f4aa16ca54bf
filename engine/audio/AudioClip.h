#pragma once
// A sound asset: a name and a length. Clips are shared and never change once made; the catalogue
// (AudioSystem::GetClip) hands out the same one for the same name.
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
