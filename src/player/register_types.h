/*
 * Declares the call that puts the player's component types into a registry.
 */
#pragma once

#include "platform/core/registry.h"

void registerPlayerTypes(qv::Registry& registry);
