//===- Enums.td - Enumerations of the zov dialect ----------*- tablegen -*-===//

#ifndef KORVO_ZOV_ENUMS_TD
#define KORVO_ZOV_ENUMS_TD

include "mlir/IR/EnumAttr.td"

let cppNamespace = "::korvo::zov" in {
  def EventControlAttr : I32EnumAttr<"EventControl", "the edge of a signal", [
    I32EnumAttrCase<"PosEdge", 0, "posedge">,
    I32EnumAttrCase<"NegEdge", 1, "negedge">,
  ]>;

  def ResetTypeAttr : I32EnumAttr<"ResetType", "the kind of a reset", [
    I32EnumAttrCase<"None", 0, "none">,
    I32EnumAttrCase<"Sync", 1, "sync">,
    I32EnumAttrCase<"Async", 2, "async">,
  ]>;
}

#endif // KORVO_ZOV_ENUMS_TD
