// What the scene asks of the loop that runs it: routines are scheduled
// there, and whatever the loop keeps about a component or node (routines,
// pressed pointers, key listeners) must be dropped when it goes away. The
// Host implements it. The scene sees only this interface, so the loop can
// include the scene and the scene never includes the loop.
#pragma once

#include "platform/scene/routine.h"

namespace tinto {

class Component;
class Node;

class SceneRunner {
 public:
  // Runs routine for owner from the current frame on.
  virtual RoutineHandle StartRoutine(Component* owner, Routine routine) = 0;
  virtual void StopRoutine(RoutineHandle handle) = 0;
  virtual void StopAllRoutines(const Component* owner) = 0;
  virtual void Forget(const Component* component) = 0;
  virtual void Forget(const Node* node) = 0;

 protected:
  ~SceneRunner() = default;
};

}  // namespace tinto
