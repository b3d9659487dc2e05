/*
 * Declares the function that adds the settings components to a registry.
 */
#pragma once

#include "platform/core/registry.h"

void registerSettingsTypes(qv::Registry& registry);
