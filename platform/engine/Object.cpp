#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<Life>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
