/*
 * Declares the single call that registers the mini-game's components.
 */
#pragma once

#include "platform/core/registry.h"

void registerMinigameTypes(qv::Registry& registry);
