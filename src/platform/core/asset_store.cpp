/*
 * Owns the assets and prefab templates and looks both up by name. Assets are keyed by type and
 * name, with a scan for derived types when that key misses. A template whose name is taken again
 * moves to a waiting list, and releaseReplacedPrefabs frees it once reference counts show no
 * holder outside the template itself.
 */
#include "platform/core/asset_store.h"

#include <unordered_set>

#include "platform/core/component.h"

namespace qv {

Asset& AssetStore::add(std::unique_ptr<Asset> asset) {
  Asset& a = *asset;
  // A second asset of the same type and name takes over this entry, while the earlier one stays
  // owned by assets_, so references to it remain valid.
  byName_[a.type().name + "\n" + a.name] = &a;
  assets_.push_back(std::move(asset));
  return a;
}

Asset* AssetStore::find(std::string_view name, const TypeInfo& type) const {
  // Exact type first; a field typed by a base accepts any derived asset.
  auto it = byName_.find(type.name + "\n" + std::string(name));
  if (it != byName_.end())
    return it->second;
  // The scan follows insertion order, so of several derived assets sharing a name the one added
  // first is returned.
  for (const auto& a : assets_) {
    if (a->name == name && a->type().isA(type))
      return a.get();
  }
  return nullptr;
}

GameObject& AssetStore::addPrefab(std::string name, std::unique_ptr<GameObject> root) {
  GameObject& r = *root;
  std::unique_ptr<GameObject>& held = prefabs_[std::move(name)];
  // The old template is moved aside, not destroyed, because references to its parts may still be
  // in use.
  if (held)
    replaced_.push_back(std::move(held));
  held = std::move(root);
  return r;
}

GameObject* AssetStore::prefab(std::string_view name) const {
  auto it = prefabs_.find(std::string(name));
  return it == prefabs_.end() ? nullptr : it->second.get();
}

namespace {

void collect(const GameObject& o, std::vector<const Object*>& out) {
  out.push_back(&o);
  out.push_back(&o.transform());
  for (const auto& c : o.components())
    out.push_back(c.get());
  const Transform& t = o.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    collect(t.child(i)->gameObject(), out);
}

// References held to the template from outside it: every reference holds
// the target's anchor, so its count less the template's own references.
bool referredToFromOutside(const GameObject& root) {
  std::vector<const Object*> parts;
  collect(root, parts);
  // Each anchor's count includes one for the object itself, hence the minus one. With three
  // references to the parts, two of them from the template's own components, held goes from 3 to 1
  // and the template must stay.
  long held = 0;
  for (const Object* o : parts)
    held += long(o->anchor().use_count()) - 1;
  if (held == 0)
    return false;
  std::unordered_set<const Object*> inside(parts.begin(), parts.end());
  auto count = [&](const RefBase& ref) { held -= inside.count(ref.raw()) ? 1 : 0; };
  for (const Object* o : parts) {
    const auto* c = dynamic_cast<const Component*>(o);
    if (!c)
      continue;
    Object& self = const_cast<Component&>(*c);
    // Walking the base chain brings in inherited reference fields; missing one would make an
    // internal reference look like an outside one.
    for (const TypeInfo* t = &c->type(); t; t = t->base) {
      for (const FieldInfo& f : t->fields) {
        if (!f.isReference() || f.valueKind() == FieldKind::Asset)
          continue;
        void* address = f.address(self);
        if (f.kind != FieldKind::List) {
          count(*static_cast<RefBase*>(address));
          continue;
        }
        for (std::size_t i = 0, n = f.list.size(address); i < n; ++i)
          count(*static_cast<RefBase*>(f.list.at(address, i)));
      }
    }
  }
  return held > 0;
}

}  // namespace

void AssetStore::releaseReplacedPrefabs() {
  // A replaced template may hold the only reference to another.
  for (bool freed = true; freed;) {
    freed = false;
    for (std::size_t i = 0; i < replaced_.size();) {
      if (referredToFromOutside(*replaced_[i])) {
        ++i;
        continue;
      }
      // The last template fills the gap, so i stays put and the one moved in is checked next.
      replaced_[i] = std::move(replaced_.back());
      replaced_.pop_back();
      freed = true;
    }
  }
}

void AssetStore::clear() {
  replaced_.clear();
  prefabs_.clear();
  // These are raw pointers into assets_, so they go before their owner does.
  byName_.clear();
  assets_.clear();
}

}  // namespace qv
