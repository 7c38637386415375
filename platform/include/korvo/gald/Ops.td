//===- Ops.td - Operations of the gald dialect -------------*- tablegen -*-===//

#ifndef KORVO_GALD_OPS_TD
#define KORVO_GALD_OPS_TD

include "korvo/gald/Dialect.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

class Gald_Op<string mnemonic, list<Trait> traits = []>
    : Op<Gald_Dialect, mnemonic, !listconcat([Pure], traits)>;

class Gald_GateOp<string mnemonic>
    : Gald_Op<mnemonic, [AllTypesMatch<["lhs", "rhs", "result"]>]> {
  let summary = "Bitwise " # mnemonic;
  let description = [{
    `two_state` promises that no bit of the operands is unknown or floating.

    ```mlir
    %y = gald.}] # mnemonic # [{ %a, %b : i1
    ```
  }];
  let arguments = (ins AnyInteger:$lhs, AnyInteger:$rhs, UnitAttr:$twoState);
  let results = (outs AnyInteger:$result);
  let assemblyFormat = [{
    (`two_state` $twoState^)? $lhs `,` $rhs attr-dict `:` type($result)
  }];
}

def AndOp : Gald_GateOp<"and">;
def XorOp : Gald_GateOp<"xor">;

def ExtractOp : Gald_Op<"extract"> {
  let summary = "Selects a range of bits";
  let description = [{
    The range starts at `lowBit`, is as wide as the result and lies within the
    input.

    ```mlir
    %low = gald.extract %a from 0 : i29 -> i3
    ```
  }];
  let arguments = (ins AnyInteger:$input,
                       ConfinedAttr<I32Attr, [IntNonNegative]>:$lowBit);
  let results = (outs AnyInteger:$result);
  let assemblyFormat = [{
    $input `from` $lowBit attr-dict `:` type($input) `->` type($result)
  }];
  let hasVerifier = 1;
}

#endif // KORVO_GALD_OPS_TD
