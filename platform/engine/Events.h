#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"

namespace engine {

// A static event: handlers added and removed by identity, raised over a snapshot of the list so
// that handlers may unsubscribe or destroy their owner during a raise. A handler whose owner
// was destroyed is never called.
template <class... Args>
class StaticEvent {
 public:
  // A member handler; its identity is the owner and the member function.
  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    AddEntry(owner, KeyOf(owner, method), [owner, method](Args... args) { (owner->*method)(args...); });
  }
  template <class C>
  void Remove(C* owner, void (C::*method)(Args...)) {
    RemoveKey(KeyOf(owner, method));
  }

  // A free handler with a caller-chosen identity (for lambdas); an owner ties its life to a
  // component or object.
  void Add(std::string identity, std::function<void(Args...)> handler, const Trackable* owner = nullptr) {
    AddEntry(owner, "free:" + identity, std::move(handler));
  }
  void Remove(const std::string& identity) { RemoveKey("free:" + identity); }

  void Raise(Args... args) const { RaiseIfAny(args...); }
  // Tells whether anybody listened: the first live handler always runs, as nothing runs before it.
  bool RaiseIfAny(Args... args) const {
    auto snapshot = handlers_;  // keeps this list alive whatever the handlers change
    if (!snapshot) return false;
    bool ran = false;
    for (const Entry& entry : *snapshot) {
      if (!Live(entry)) continue;
      entry.call(args...);
      ran = true;
    }
    return ran;
  }

  // Only live subscribers count: one whose owner was destroyed is as good as removed.
  bool empty() const { return !handlers_ || std::none_of(handlers_->begin(), handlers_->end(), Live); }
  std::size_t size() const {
    if (!handlers_) return 0;
    return static_cast<std::size_t>(std::count_if(handlers_->begin(), handlers_->end(), Live));
  }
  void Clear() { handlers_.reset(); }

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<detail::Lifeline> owner;  // null: lives as long as it is subscribed
    std::function<void(Args...)> call;
  };
  using List = std::vector<Entry>;

  static bool Live(const Entry& entry) { return !entry.owner || entry.owner->alive; }

  template <class C, class M>
  static std::string KeyOf(C* owner, M method) {
    std::array<char, sizeof(void*) + sizeof(M)> bytes{};
    const void* address = owner;
    std::memcpy(bytes.data(), &address, sizeof(void*));
    std::memcpy(bytes.data() + sizeof(void*), &method, sizeof(M));
    return std::string(bytes.data(), bytes.size());
  }
  template <class O>
  static std::shared_ptr<detail::Lifeline> LifeOf(const O* owner) {
    if constexpr (std::is_base_of_v<Trackable, O>) {
      return owner ? static_cast<const Trackable*>(owner)->lifeline() : nullptr;
    } else {
      return nullptr;
    }
  }
  template <class O>
  void AddEntry(const O* owner, std::string key, std::function<void(Args...)> call) {
    auto next = std::make_shared<List>();
    if (handlers_) {
      for (const Entry& entry : *handlers_) {
        if (Live(entry)) next->push_back(entry);  // drop the dead
      }
    }
    next->push_back(Entry{std::move(key), LifeOf(owner), std::move(call)});
    handlers_ = std::move(next);
  }
  void RemoveKey(const std::string& key) {
    if (!handlers_) return;
    auto next = std::make_shared<List>(*handlers_);
    // One subscription at a time, the latest first, as a delegate's remove does.
    for (auto it = next->rbegin(); it != next->rend(); ++it) {
      if (it->key == key) {
        next->erase(std::next(it).base());
        break;
      }
    }
    handlers_ = std::move(next);
  }

  std::shared_ptr<const List> handlers_;
};

}  // namespace engine
