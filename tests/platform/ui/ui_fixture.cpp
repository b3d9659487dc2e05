/*
 * Makes Journal's a and b callable by name from bindings.
 */
#include "ui_fixture.h"

namespace qv::test {

QV_DEFINE_TYPE(Journal, "Journal", Component)

void Journal::reflect(TypeBuilder<Journal>& type) {
  type.action("a", &Journal::a).action("b", &Journal::b);
}

}  // namespace qv::test
