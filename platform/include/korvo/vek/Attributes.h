//===- Attributes.h - Attributes of the vek dialect -------------*- C++ -*-===//

#ifndef KORVO_VEK_ATTRIBUTES_H
#define KORVO_VEK_ATTRIBUTES_H

#include "korvo/vek/Dialect.h"

#define GET_ATTRDEF_CLASSES
#include "korvo/vek/Attributes.h.inc"

#endif // KORVO_VEK_ATTRIBUTES_H
