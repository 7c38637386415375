//===- Symbols.h - Checks of symbol names -----------------------*- C++ -*-===//

#ifndef KORVO_SUPPORT_SYMBOLS_H
#define KORVO_SUPPORT_SYMBOLS_H

#include "korvo/support/LLVM.h"
#include "llvm/ADT/STLExtras.h"

namespace korvo {

/// Returns true if a part of `ref` is the empty name, which MLIR prints as
/// text that it cannot read back.
inline bool hasEmptyName(SymbolRefAttr ref) {
  return ref.getRootReference().getValue().empty() ||
         llvm::any_of(ref.getNestedReferences(),
                      [](mlir::FlatSymbolRefAttr part) {
                        return part.getValue().empty();
                      });
}

} // namespace korvo

#endif // KORVO_SUPPORT_SYMBOLS_H
