//===- OpInterfaces.h - Operation interfaces of the vek dialect -*- C++ -*-===//

#ifndef KORVO_VEK_OPINTERFACES_H
#define KORVO_VEK_OPINTERFACES_H

#include "korvo/noda/Interfaces.h"
#include "korvo/vek/Types.h"
#include "mlir/IR/SymbolTable.h"

namespace korvo::vek {

/// A port of a particular module.
struct PortInfo : ModulePort {
  /// The position among the ports of the same direction.
  size_t argNum = 0;
  /// Null stands for the location of the module.
  mlir::LocationAttr loc = {};
};

inline PortInfo inputPort(StringAttr name, Type type) {
  return {{name, type, ModulePort::Direction::Input}};
}
inline PortInfo outputPort(StringAttr name, Type type) {
  return {{name, type, ModulePort::Direction::Output}};
}

} // namespace korvo::vek

#include "korvo/vek/OpInterfaces.h.inc"

#endif // KORVO_VEK_OPINTERFACES_H
