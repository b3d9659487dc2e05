/*
 * Declares the single call that registers the item components.
 */
#pragma once

#include "platform/core/registry.h"

void registerItemsTypes(qv::Registry& registry);
