//===- Interfaces.h - Modules and instances of any dialect ------*- C++ -*-===//

#ifndef KORVO_NODA_INTERFACES_H
#define KORVO_NODA_INTERFACES_H

#include "korvo/support/LLVM.h"

#include "korvo/noda/Interfaces.h.inc"

#endif // KORVO_NODA_INTERFACES_H
