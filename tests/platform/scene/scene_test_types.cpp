/*
 * Registers the asset and component types used by the scene tests and ties each reflected name to
 * the member it fills. A renamed string here changes what content must spell, while a renamed
 * member does not.
 */
#include "scene_test_types.h"

namespace qv::test {

QV_DEFINE_TYPE(TestClip, "TestClip", Asset)
void TestClip::reflect(TypeBuilder<TestClip>& t) {
  t.field("length", &TestClip::length);
}

QV_DEFINE_TYPE(TestFlags, "TestFlags", Asset)
void TestFlags::reflect(TypeBuilder<TestFlags>& t) {
  t.field("value", &TestFlags::value).field("spawn", &TestFlags::spawn);
}

QV_DEFINE_TYPE(Probe, "Probe", Component)
void Probe::reflect(TypeBuilder<Probe>& t) {
  // The pings counter is left out on purpose of the table: it has no reflected name, and within
  // the type only the "ping" action changes it.
  t.field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .unit("m/s")
      .atLeast(0)
      .field("flag", &Probe::flag)
      .field("label", &Probe::label)
      .field("v2", &Probe::v2)
      .field("v3", &Probe::v3)
      .field("color", &Probe::color)
      .field("mask", &Probe::mask)
      .field("target", &Probe::target)
      .field("place", &Probe::place)
      .field("peer", &Probe::peer)
      .field("clip", &Probe::clip)
      .field("flags", &Probe::flags)
      .field("list", &Probe::list)
      .field("numbers", &Probe::numbers)
      .above(0)
      .action("ping", &Probe::ping);
}

QV_DEFINE_TYPE(Marker, "Marker", Component)
void Marker::reflect(TypeBuilder<Marker>& t) {
  t.field("note", &Marker::note);
}

}  // namespace qv::test
