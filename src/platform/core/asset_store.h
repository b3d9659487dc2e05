#pragma once
// The assets and prefab templates of a run: created once, shared by every
// scene of the run, read by name.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/game_object.h"

namespace qv {

class AssetStore {
 public:
  Asset& add(std::unique_ptr<Asset> asset);
  // Null when there is no asset of that name and type.
  Asset* find(std::string_view name, const TypeInfo& type) const;
  template <class T>
  T* find(std::string_view name) const {
    return static_cast<T*>(find(name, T::staticType()));
  }
  const std::vector<std::unique_ptr<Asset>>& all() const { return assets_; }

  // Prefab templates: objects outside every scene, copied by instantiate. A
  // template added under a name already held (a prefab read again) takes the
  // name; the one before waits until nothing refers to it any more.
  GameObject& addPrefab(std::string name, std::unique_ptr<GameObject> root);
  GameObject* prefab(std::string_view name) const;
  // Frees the replaced templates that nothing outside themselves refers to
  // (an asset or a live component may still hold one).
  void releaseReplacedPrefabs();
  // Templates held: one per name, and the replaced ones still referred to.
  std::size_t prefabsHeld() const { return prefabs_.size() + replaced_.size(); }

  void clear();

 private:
  std::vector<std::unique_ptr<Asset>> assets_;
  std::unordered_map<std::string, Asset*> byName_;
  std::unordered_map<std::string, std::unique_ptr<GameObject>> prefabs_;
  std::vector<std::unique_ptr<GameObject>> replaced_;
};

}  // namespace qv
