// Components live on game objects; behaviours are components with game logic. The engine
// calls the lifecycle hooks below in a fixed order (see Scene).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object_table.h"

namespace zd {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
class Sequence;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // True between OnEnable and OnDisable: the object is active in its hierarchy and the
  // component is enabled.
  bool isActiveAndEnabled() const { return onEnabled_; }
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }
  // Overrides OnTriggerStay or OnCollisionStay: the physics step sends "still touching"
  // only to these.
  bool hearsStay() const { return hearsStay_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Contacts of the physics step. `other` is the collider of the other object.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  // What the scene dump shows of this component, beside its type name.
  virtual void Describe(nlohmann::ordered_json& /*out*/) const {}
  // Type name for dumps and logs; by default derived from the C++ type.
  virtual std::string TypeName() const;

  // Named delayed calls in scaled time, cancelled when the object becomes inactive or
  // is destroyed. Invoking a name again adds another call (as with one name twice).
  void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                       std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // A scripted sequence of waits and actions owned by this component; it stops when the
  // object becomes inactive or is destroyed. Steps run from the scheduler phase of the
  // frame it was started in.
  Sequence& StartSequence();
  void StopAllSequences();

  // Operations callable by name (animation events, messages).
  void BindOperation(std::string name, std::function<void()> fn);
  bool CallOperation(std::string_view name);

 private:
  friend class Scene;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnabled_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
  bool destroyed_ = false;
  bool hearsStay_ = false;
  uint8_t dispatch_ = 0;  // bit per dispatch list it belongs to
  uint32_t listIndex_[4] = {0, 0, 0, 0};
  std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

// Game logic derives from Behaviour.
class Behaviour : public Component {};

// The class name of a typeid name without its namespaces; the text itself when it is not
// a plain class name.
std::string UnqualifiedTypeName(const char* mangled);

}  // namespace zd
