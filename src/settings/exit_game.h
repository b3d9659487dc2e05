#pragma once

#include "platform/core/run.h"

// A quit button. Quitting goes through the run, so pending saves are
// written before the game ends.
class ExitGame : public qv::Component {
  QV_TYPE(ExitGame)
 public:
  void OnClick();
};
