/*
 * Supplies the type records of the two base classes and the component calls that lead to its
 * object and run. Enabling and sequences are passed on to the run only when there is one.
 */
#include "platform/core/component.h"

#include "platform/core/asset.h"
#include "platform/core/run.h"

namespace qv {

const TypeInfo& Asset::staticType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Asset";
    t.isAsset = true;
    return t;
  }();
  return info;
}

const TypeInfo& Component::staticType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Component";
    return t;
  }();
  return info;
}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

// Needs an owner that belongs to a run; runIfAttached covers the other cases.
Run& Component::run() const {
  return *owner_->run();
}

Run* Component::runIfAttached() const {
  return owner_ ? owner_->run() : nullptr;
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  // The flag is already stored, so the run sees the new value.
  if (Run* r = runIfAttached())
    r->enabledChanged(*this);
}

void Component::startSequence(Sequence sequence) {
  if (Run* r = runIfAttached())
    r->startSequence(*this, std::move(sequence));
}

void Component::stopAllSequences() {
  if (Run* r = runIfAttached())
    r->stopSequences(*this);
}

}  // namespace qv
