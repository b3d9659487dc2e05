/*
 * Declares the one function that adds the hostile components to a registry.
 */
#pragma once

#include "platform/core/registry.h"

void registerHostilesTypes(qv::Registry& registry);
