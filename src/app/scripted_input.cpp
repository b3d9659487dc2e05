#include "app/input_script.h"

namespace qv {

// The input and UI modules' scripted source goes here: install it in the
// run and hand it back.
ScriptedInputSink* installScriptedInput(Run&) {
  return nullptr;
}

}  // namespace qv
