//===- Passes.cpp - Pass registration -------------------------------------===//

#include "ryl/Passes.h"

void korvo::ryl::registerRYLPasses() { registerPasses(); }
