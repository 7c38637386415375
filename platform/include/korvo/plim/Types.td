//===- Types.td - Types of the plim dialect ----------------*- tablegen -*-===//

#ifndef KORVO_PLIM_TYPES_TD
#define KORVO_PLIM_TYPES_TD

include "korvo/plim/Dialect.td"
include "korvo/vek/TypeInterfaces.td"
include "mlir/IR/AttrTypeBase.td"

def Plim_ClockType : TypeDef<Plim_Dialect, "Clock", [HasBitWidth]> {
  let mnemonic = "clock";
  let summary = "A type for clock-carrying wires";
  let description = [{
    ```mlir
    !plim.clock
    ```
  }];
}

#endif // KORVO_PLIM_TYPES_TD
