/*
 * Ties the core tests' components to their type names and bases, and describes Linker's fields and
 * EarlyRecorder's order to the type builder.
 */
#include "test_components.h"

namespace qv::test {

QV_DEFINE_TYPE(Recorder, "Recorder", Component)
void Recorder::reflect(TypeBuilder<Recorder>&) {}

QV_DEFINE_TYPE(EarlyRecorder, "EarlyRecorder", Recorder)
void EarlyRecorder::reflect(TypeBuilder<EarlyRecorder>& t) {
  // Recorder sets no order; the negative one runs first.
  t.executionOrder(-100);
}

QV_DEFINE_TYPE(Linker, "Linker", Component)
void Linker::reflect(TypeBuilder<Linker>& t) {
  t.field("target", &Linker::target)
      .field("place", &Linker::place)
      .field("peer", &Linker::peer)
      .field("list", &Linker::list)
      .field("count", &Linker::count);
}

}  // namespace qv::test
