/*
 * Declares the call that adds the story component types to a registry.
 */
#pragma once

#include "platform/core/registry.h"

void registerStoryTypes(qv::Registry& registry);
