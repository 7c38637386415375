//===- Ops.td - Operations of the plim dialect -------------*- tablegen -*-===//

#ifndef KORVO_PLIM_OPS_TD
#define KORVO_PLIM_OPS_TD

include "korvo/plim/Types.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

class Plim_Op<string mnemonic, list<Trait> traits = []>
    : Op<Plim_Dialect, mnemonic, traits>;

def FromClockOp : Plim_Op<"from_clock", [Pure]> {
  let summary = "A clock as a plain wire";
  let description = [{
    ```mlir
    %edge = plim.from_clock %clk
    ```
  }];
  let arguments = (ins Plim_ClockType:$input);
  let results = (outs I1:$result);
  let assemblyFormat = "$input attr-dict";
}

def CompRegOp : Plim_Op<"compreg", [
    Pure, SameVariadicOperandSize, AllTypesMatch<["input", "result"]>,
    OptionalTypesMatchWith<"the reset value has the register's type",
                           "result", "resetValue", "$_self">]> {
  let summary = "A register";
  let description = [{
    Takes its input at each rising edge. The reset is synchronous.

    ```mlir
    %q = plim.compreg %d clk %clk : i8
    %r = plim.compreg "r" %d clk %clk reset %rst to %zero : i8
    ```
  }];
  let arguments = (ins AnyType:$input, Plim_ClockType:$clk,
                       Optional<I1>:$reset, Optional<AnyType>:$resetValue,
                       OptionalAttr<StrAttr>:$name);
  let results = (outs AnyType:$result);
  let builders = [
    OpBuilder<(ins "Value":$input, "Value":$clk), [{
      build($_builder, $_state, input, clk, Value(), Value(), StringAttr());
    }]>
  ];
  let assemblyFormat = [{
    ($name^)? $input `clk` $clk (`reset` $reset^ `to` $resetValue)? attr-dict
    `:` type($result)
  }];
  let hasVerifier = 1;
}

def FIFOOp : Plim_Op<"fifo", [AllTypesMatch<["input", "output"]>]> {
  let summary = "A first-in first-out queue";
  let description = [{
    Ignores a read when empty, and a write when full unless the same edge also
    reads: that read frees the oldest entry, so a full queue that is read and
    written on one edge stays full and loses nothing. An entry shows at the
    output `latency` cycles after it is read, so with 0 the oldest entry is
    always showing.

    ```mlir
    %out, %full, %empty = plim.fifo %in read %rd write %wr clk %clk rst %rst
        depth 16 latency 0 : i8
    ```
  }];
  let arguments = (ins AnyType:$input, I1:$rdEn, I1:$wrEn, Plim_ClockType:$clk,
                       I1:$rst, ConfinedAttr<I64Attr, [IntMinValue<1>]>:$depth,
                       ConfinedAttr<I64Attr, [IntNonNegative]>:$rdLatency);
  let results = (outs AnyType:$output, I1:$full, I1:$empty);
  let assemblyFormat = [{
    $input `read` $rdEn `write` $wrEn `clk` $clk `rst` $rst `depth` $depth
    `latency` $rdLatency attr-dict `:` type($input)
  }];
}

#endif // KORVO_PLIM_OPS_TD
