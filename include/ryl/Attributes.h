//===- Attributes.h - Attributes of the ryl dialect -------------*- C++ -*-===//

#ifndef RYL_ATTRIBUTES_H
#define RYL_ATTRIBUTES_H

#include "ryl/Dialect.h"

#define GET_ATTRDEF_CLASSES
#include "ryl/Attributes.h.inc"

#endif // RYL_ATTRIBUTES_H
