/*
 * Records the finished game twice: as the last ending, which starting or continuing a game clears,
 * and as a separate mark that the chapter select reads.
 */
#include "flow/game_finished_record.h"

#include "common/keys.h"
#include "common/stores.h"

QV_DEFINE_TYPE(通关记录, "通关记录", qv::Component)

void 通关记录::reflect(qv::TypeBuilder<通关记录>&) {}

void 通关记录::start() {
  common::setPreference(*this, prefs::kLastEnding, prefs::kGameFinished);
  common::setPreference(*this, prefs::kEverFinished, 1);
}
