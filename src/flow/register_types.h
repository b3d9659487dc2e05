/*
 * Declares the single call that registers the flow component types.
 */
#pragma once

#include "platform/core/registry.h"

void registerFlowTypes(qv::Registry& registry);
