#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/Log.h"

// Read-only data assets loaded by name: records authored once (in code here, as an editor would
// save them) and shared by everything that loads them. An asset is built on its first load, then
// told it was loaded and enabled; later loads give the same object.
namespace engine {

class DataAsset {
 public:
  DataAsset() = default;
  explicit DataAsset(std::string name) : name(std::move(name)) {}
  virtual ~DataAsset() = default;

  // The asset's object name, under which sets and files refer to it.
  std::string name;

  // When the asset is loaded, once; then each time it is enabled.
  virtual void OnLoad() {}
  virtual void OnEnable() {}
};

class Assets {
 public:
  template <class T>
  using Builder = std::function<std::shared_ptr<T>()>;

  // A later registration under a name replaces the earlier one; an asset already loaded stays.
  template <class T>
  void Register(std::string name, Builder<T> builder) {
    builders_.insert_or_assign(Key{typeid(T), std::move(name)},
                               [builder = std::move(builder)]() -> std::shared_ptr<DataAsset> { return builder(); });
  }
  // Registers an asset built already.
  template <class T>
  void Add(std::shared_ptr<T> asset) {
    std::string name = asset->name;
    Register<T>(std::move(name), [asset] { return asset; });
  }

  template <class T>
  bool Has(std::string_view name) const {
    return builders_.contains(Key{typeid(T), std::string(name)});
  }

  // Null, with a warning, when no asset of that type and name was registered.
  template <class T>
  std::shared_ptr<const T> Load(std::string_view name) {
    const Key key{typeid(T), std::string(name)};
    auto loaded = loaded_.find(key);
    if (loaded != loaded_.end()) return std::static_pointer_cast<const T>(loaded->second);
    auto builder = builders_.find(key);
    if (builder == builders_.end()) {
      Log::Warning("Assets.Load: no asset named \"" + std::string(name) + "\"");
      return nullptr;
    }
    std::shared_ptr<DataAsset> asset = builder->second();
    if (!asset) return nullptr;
    loaded_.emplace(key, asset);
    asset->OnLoad();
    asset->OnEnable();
    return std::static_pointer_cast<const T>(asset);
  }

 private:
  struct Key {
    std::type_index type;
    std::string name;
    bool operator<(const Key& other) const {
      if (type != other.type) return type < other.type;
      return name < other.name;
    }
  };
  std::map<Key, std::function<std::shared_ptr<DataAsset>()>> builders_;
  std::map<Key, std::shared_ptr<DataAsset>> loaded_;
};

}  // namespace engine
