#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Value.h"

namespace engine {

class Component;

// One method that scene wiring, UI buttons, animation events, messages and timed invocations
// may call by name.
struct MethodEntry {
  std::string name;
  // Calls the method on a component of the owning class; false when the argument cannot be
  // converted to the parameter.
  std::function<bool(Component&, const Value&)> call;
};

// Everything the engine knows about a component class: its name, its base, the per-frame
// handlers it overrides, and its table of methods callable by name.
class ClassInfo {
 public:
  ClassInfo(std::string name, const ClassInfo* base) : name_(std::move(name)), base_(base) {}

  const std::string& name() const { return name_; }
  const ClassInfo* base() const { return base_; }

  // Looks the name up in this class and then its bases.
  const MethodEntry* FindMethod(std::string_view method) const;
  // A walk up the few tables of the class's bases: every look-up of a component by its class
  // comes here, so it stays in the header.
  bool IsA(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info; info = info->base_) {
      if (info == &other) return true;
    }
    return false;
  }

  bool hasUpdate = false;
  bool hasFixedUpdate = false;
  bool hasLateUpdate = false;

  template <class T, class Base>
  static ClassInfo Make(std::string name);

  std::map<std::string, MethodEntry, std::less<>> methods;

 private:
  std::string name_;
  const ClassInfo* base_;
};

namespace detail {
bool ConvertArgument(const Value& value, int& out);
bool ConvertArgument(const Value& value, float& out);
bool ConvertArgument(const Value& value, bool& out);
bool ConvertArgument(const Value& value, std::string& out);
}  // namespace detail

// Given to a component class's static Describe() to list its methods callable by name.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class U>
    requires std::is_base_of_v<U, T>
  void Method(std::string name, void (U::*fn)()) {
    Add(std::move(name), [fn](Component& target, const Value&) {
      (static_cast<T&>(target).*fn)();
      return true;
    });
  }

  template <class U, class Arg>
    requires std::is_base_of_v<U, T>
  void Method(std::string name, void (U::*fn)(Arg)) {
    using Plain = std::remove_cvref_t<Arg>;
    Add(std::move(name), [fn](Component& target, const Value& value) {
      Plain argument{};
      if (!detail::ConvertArgument(value, argument)) return false;
      (static_cast<T&>(target).*fn)(argument);
      return true;
    });
  }

 private:
  void Add(std::string name, std::function<bool(Component&, const Value&)> call) {
    MethodEntry entry{name, std::move(call)};
    info_.methods.insert_or_assign(std::move(name), std::move(entry));
  }
  ClassInfo& info_;
};

template <class T, class Base>
ClassInfo ClassInfo::Make(std::string name) {
  static_assert(std::is_base_of_v<Base, T>, "KORVIN_COMPONENT names a base the class does not have");
  ClassInfo info(std::move(name), &Base::StaticClass());
  // A class overrides a handler when the name resolves to a member of a class below Component.
  info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  info.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  if constexpr (requires(ClassBuilder<T>& builder) { T::Describe(builder); }) {
    ClassBuilder<T> builder(info);
    T::Describe(builder);
  }
  return info;
}

}  // namespace engine

// Put first in the body of every component class. Leaves the access at public.
#define KORVIN_COMPONENT(Self, BaseClass)                                                    \
 public:                                                                                     \
  using Super = BaseClass;                                                                   \
  using KorvinSelf = Self; /* the class whose table StaticClass gives */                     \
  static const ::engine::ClassInfo& StaticClass() {                                          \
    static const ::engine::ClassInfo info = ::engine::ClassInfo::Make<Self, BaseClass>(#Self); \
    return info;                                                                             \
  }                                                                                          \
  const ::engine::ClassInfo& GetClass() const override { return StaticClass(); }             \
                                                                                             \
 public:
