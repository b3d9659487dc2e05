#pragma once
// On a key in the world: the item number that picking it up adds to the backpack.

#include "platform/core/run.h"

class 钥匙器 : public qv::Component {
  QV_TYPE(钥匙器)
 public:
  int 钥匙id = 0;
};
