/*
 * Gives each Object its id from one counter starting at 1.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}
Object::Object() : id_(nextInstanceId++) {}
}  // namespace engine
