/*
 * Exposes a single button action that asks the run to quit.
 */
#include "settings/exit_game.h"

QV_DEFINE_TYPE(ExitGame, "ExitGame", qv::Component)

void ExitGame::reflect(qv::TypeBuilder<ExitGame>& type) {
  type.action("OnClick", &ExitGame::OnClick);
}

void ExitGame::OnClick() {
  run().quit();
}
