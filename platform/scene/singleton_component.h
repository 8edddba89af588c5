// Controllers that exist once per world. When such a component is attached
// it registers itself as the instance unless another one is already
// registered; Instance(world) returns the registered one, and when none is
// registered yet it searches the world's tree (inactive nodes included) for
// a component of the class and registers that. The registry belongs to the
// world, never to the process, so each test's world starts empty.
#pragma once

#include <typeindex>

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tinto {

template <typename T>
class SingletonComponent : public Component {
 public:
  static T* Instance(World* world) {
    if (!world) return nullptr;
    if (Component* registered = world->RegisteredSingleton(typeid(T))) return static_cast<T*>(registered);
    T* found = world->FindComponent<T>(true);
    if (found) world->RegisterSingleton(typeid(T), found);
    return found;
  }
  // The instance in this component's own world.
  T* Instance() const { return Instance(world()); }

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

 private:
  void Attached() final { world()->RegisterSingleton(typeid(T), this); }
  void Detaching() final { world()->UnregisterSingleton(typeid(T), this); }
};

}  // namespace tinto
