//===- Constraints.td - Shared constraints -----------------*- tablegen -*-===//

#ifndef KORVO_SUPPORT_CONSTRAINTS_TD
#define KORVO_SUPPORT_CONSTRAINTS_TD

include "mlir/IR/CommonAttrConstraints.td"

// MLIR prints an empty symbol name, in a definition or in a reference, as text
// that it cannot read back.
defvar NonEmptySymbolNameAttr = ConfinedAttr<SymbolNameAttr, [
  AttrConstraint<CPred<"!::llvm::cast<::mlir::StringAttr>($_self).empty()">,
                 "that is not empty">]>;

defvar NonEmptyFlatSymbolRefAttr = ConfinedAttr<FlatSymbolRefAttr, [
  AttrConstraint<
      CPred<"!::llvm::cast<::mlir::FlatSymbolRefAttr>($_self).getValue()"
            ".empty()">,
      "that is not empty">]>;

def NonEmptyFlatSymbolRefArrayAttr
    : TypedArrayAttrBase<NonEmptyFlatSymbolRefAttr,
                         "flat symbol ref array attribute whose names are not "
                         "empty"> {
  let constBuilderCall = ?;
}

#endif // KORVO_SUPPORT_CONSTRAINTS_TD
