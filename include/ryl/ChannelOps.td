//===- ChannelOps.td - Operations on channels --------------*- tablegen -*-===//

#ifndef RYL_CHANNELOPS_TD
#define RYL_CHANNELOPS_TD

include "korvo/plim/Types.td"
include "korvo/zov/Types.td"
include "mlir/IR/OpAsmInterface.td"
include "mlir/IR/SymbolInterfaces.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"
include "ryl/Interfaces.td"
include "ryl/Types.td"

defvar PositiveI64Attr = ConfinedAttr<I64Attr, [IntMinValue<1>]>;
defvar NamesItsResults =
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>;

/// An operation on the channel that the accessor `getter` returns.
class RYL_ChannelOp<string mnemonic, string getter, list<Trait> traits = []>
    : RYL_Op<mnemonic, !listconcat([ChannelOpInterface], traits)> {
  code channelTypeDeclaration =
      "ChannelType channelType() { return " # getter # "().getType(); }";
  let extraClassDeclaration = channelTypeDeclaration;
}

//===----------------------------------------------------------------------===//
// Wraps and unwraps
//===----------------------------------------------------------------------===//

// MLIR names the results of an operation that has several after their
// declarations, so `ryl.wrap.vr` prints as `%chanOutput, %ready = ...`.

class RYL_WrapOp<string standard, list<Trait> traits = []>
    : RYL_ChannelOp<"wrap." # standard, "getChanOutput", traits> {
  let hasCanonicalizeMethod = 1;
}

class RYL_UnwrapOp<string standard, string name, list<Trait> traits = []>
    : RYL_ChannelOp<"unwrap." # standard, "getChanInput", traits> {
  let hasCanonicalizeMethod = 1;
  let hasVerifier = 1;
  let extraClassDeclaration = channelTypeDeclaration # [{
    /// Wires the producer of `wrap` straight to the consumer of `unwrap` and
    /// erases both. Fails if either is null, if the channel has another use, or
    /// if the pair feeds itself in a loop.
    static LogicalResult mergeAndErase(Unwrap}] # name # [{Op unwrap,
                                       Wrap}] # name # [{Op wrap,
                                       ::mlir::PatternRewriter &rewriter);
  }];
}

def WrapValidReadyOp : RYL_WrapOp<"vr"> {
  let summary = "Makes a valid-ready channel of its signals";
  let description = [{
    Syntax:

    ```
    operation ::= `ryl.wrap.vr` $rawInput `,` $valid attr-dict `:` type($rawInput)
                  (`delay` N)?
    ```

    The type is that of the data, and the result a valid-ready channel of it.
    `delay N` after the type gives the channel the data delay `N`.

    The channel may have one consumer, snoops aside: one operation that uses
    it. It also has one reader where it ends up in the state that each pass
    leaves, once the rewrites of that pass that hand channels on have run.
    The module, pure module or manifest record that holds the wrap counts
    these readers for all its channels at once, and so checks that the bundle
    of each `ryl.bundle.pack` has one reader in each state: "bundle must be
    used" where it has none, "bundle must only be used once" where it has
    more. The carriers are those that a fold, canonicalization or lowering
    replaces by what they carry:

    - a `vek.bitcast` to its own type, aliases looked through;
    - a `vek.array_create`, and a `vek.array_get` at an index that the
      folders of the operations make a constant within the array, through
      any chain of folds, at any depth, so that an element may move from
      array to array;
    - a `ryl.bundle.pack` and the `ryl.bundle.unpack` that alone uses its
      bundle, through arrays and casts of the bundle too;
    - a wrap and the unwrap of the same signaling standard that alone uses
      its channel, for the channels in the data that they carry;
    - the data of a `ryl.snoop.vr` or `ryl.snoop.xact`, which becomes the data
      of the wrap that the snoop watches.

    Each pass follows some of them, and the count asks of each pair the
    condition that its rewrite asks: the link has one use, snoops included;
    the lists of the two match; and no wire becomes its own source or leaves
    the reach of a use that it takes over.

    | pass | removes | leaves |
    |---|---|---|
    | `canonicalize` | casts, gets, arrays; pack/unpack and wrap/unwrap pairs; wraps that nothing uses; operations free of side effects that nothing reads | snoops, and the pairs that a snoop keeps apart |
    | `lower-ryl-bundles` | casts, gets, arrays; pack/unpack pairs; operations free of side effects that nothing reads | wrap/unwrap pairs, snoops |
    | `lower-ryl-to-vek` | snoops, whose data becomes the watched wrap's; pack/unpack and wrap/unwrap pairs; wraps that nothing uses; casts, gets and arrays of channels | nothing: what is left of a channel fails the pass |
    | `ryl-clean-metadata` | service declarations, the AppID hierarchy and manifest records, with all that they hold | every carrier |
    | the other passes | no carrier | every carrier |

    The output of one pass is read again, so the count checks each channel in
    the state of each of the first four, and of each union of one of them with
    `ryl-clean-metadata`. A body that holds nothing for a rewrite to act on is
    read once for the states that differ only in it.

    A `ryl.window.wrap` and its `ryl.window.unwrap` fold as well, but a
    window holds channels only in the fields of its structs, which nothing
    builds from a wrap's channel, so no count follows them.

    Where the gets fold, one at any other index may read any element, so it
    reads the whole array while anything uses what it gets, a snoop included.
    A snoop reads nothing, and a wrap that only snoops watch reads nothing
    once `lower-ryl-to-vek` removes the snoops and then the wrap: what the
    snoops hand on does. A carrier that nothing reads once the carriers fold
    reads nothing. A channel that only a loop of carriers hands on, with
    nothing to produce it, is refused where it is made.

    No verifier of this dialect reads the body of a `builtin.module`, so a
    wrap that stands directly in one has the one-consumer rule alone.

    ```mlir
    %chan, %ready = ryl.wrap.vr %data, %valid : i32
    %late, %lateReady = ryl.wrap.vr %data, %valid : i32 delay 2
    ```
  }];
  let arguments = (ins AnyNonToken:$rawInput, I1:$valid);
  let results = (outs Channel:$chanOutput, I1:$ready);
  let builders = [
    OpBuilder<(ins "Value":$rawInput, "Value":$valid), [{
      build($_builder, $_state,
            ChannelType::get($_builder.getContext(), rawInput.getType()),
            $_builder.getI1Type(), rawInput, valid);
    }]>
  ];
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
}

def UnwrapValidReadyOp : RYL_UnwrapOp<"vr", "ValidReady"> {
  let summary = "Takes a valid-ready channel apart into its signals";
  let description = [{
    Syntax:

    ```
    operation ::= `ryl.unwrap.vr` $chanInput `,` $ready attr-dict `:`
                  type($rawOutput) (`delay` N)?
    ```

    The type is that of the data, and the operand a valid-ready channel of it.
    `delay N` after the type states the channel's data delay `N`.

    ```mlir
    %data, %valid = ryl.unwrap.vr %chan, %ready : i32
    %lateData, %lateValid = ryl.unwrap.vr %late, %lateReady : i32 delay 2
    ```
  }];
  let arguments = (ins Channel:$chanInput, I1:$ready);
  let results = (outs AnyNonToken:$rawOutput, I1:$valid);
  let builders = [
    OpBuilder<(ins "Value":$chanInput, "Value":$ready), [{
      build($_builder, $_state,
            cast<ChannelType>(chanInput.getType()).getInner(),
            $_builder.getI1Type(), chanInput, ready);
    }]>
  ];
  let hasCustomAssemblyFormat = 1;
}

def WrapFIFOOp : RYL_WrapOp<"fifo"> {
  let summary = "Makes a FIFO channel of its signals";
  let description = [{
    ```mlir
    %chan, %rden = ryl.wrap.fifo %data, %empty : !ryl.channel<i32, FIFO>
    ```
  }];
  let arguments = (ins AnyNonToken:$data, I1:$empty);
  let results = (outs Channel:$chanOutput, I1:$rden);
  let assemblyFormat = [{
    $data `,` $empty attr-dict `:`
    custom<WrapFIFOType>(type($data), type($chanOutput))
  }];
  let hasVerifier = 1;
}

def UnwrapFIFOOp : RYL_UnwrapOp<"fifo", "FIFO", [InferTypeOpAdaptor]> {
  let summary = "Takes a FIFO channel apart into its signals";
  let description = [{
    ```mlir
    %data, %empty = ryl.unwrap.fifo %chan, %rden : !ryl.channel<i32, FIFO>
    ```
  }];
  let arguments = (ins Channel:$chanInput, I1:$rden);
  let results = (outs AnyNonToken:$data, I1:$empty);
  let assemblyFormat = [{
    $chanInput `,` $rden attr-dict `:` qualified(type($chanInput))
  }];
}

def WrapValidOnlyOp : RYL_WrapOp<"vo", [InferTypeOpAdaptor]> {
  let summary = "Makes a valid-only channel of its signals";
  let description = [{
    ```mlir
    %chan = ryl.wrap.vo %data, %valid : i32
    ```
  }];
  let arguments = (ins AnyNonToken:$rawInput, I1:$valid);
  let results = (outs Channel:$chanOutput);
  let assemblyFormat = "$rawInput `,` $valid attr-dict `:` type($rawInput)";
}

def UnwrapValidOnlyOp : RYL_UnwrapOp<"vo", "ValidOnly", [InferTypeOpAdaptor]> {
  let summary = "Takes a valid-only channel apart into its signals";
  let description = [{
    ```mlir
    %data, %valid = ryl.unwrap.vo %chan : !ryl.channel<i32, ValidOnly>
    ```
  }];
  let arguments = (ins Channel:$chanInput);
  let results = (outs AnyNonToken:$rawOutput, I1:$valid);
  let assemblyFormat = "$chanInput attr-dict `:` qualified(type($chanInput))";
}

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

def Modport : Type<ZOV_ModportType.predicate, "zov.interface",
                   ZOV_ModportType.cppType>;

def WrapZOVInterfaceOp : RYL_ChannelOp<"wrap.iface", "getOutput", [
    DeclareOpInterfaceMethods<SymbolUserOpInterface>]> {
  let summary = "Makes a channel of an interface";
  let description = [{
    The interface must have the signals `valid`, `ready` and `data`.

    ```mlir
    %chan = ryl.wrap.iface %port
        : !zov.modport<@Bus::@source> -> !ryl.channel<i32>
    ```
  }];
  let arguments = (ins Modport:$iface);
  let results = (outs Channel:$output);
  let assemblyFormat = [{
    $iface attr-dict `:` qualified(type($iface)) `->` qualified(type($output))
  }];
}

def UnwrapZOVInterfaceOp : RYL_ChannelOp<"unwrap.iface", "getChan", [
    DeclareOpInterfaceMethods<SymbolUserOpInterface>]> {
  let summary = "Drives an interface from a channel";
  let description = [{
    The interface must have the signals `valid`, `ready` and `data`.

    ```mlir
    ryl.unwrap.iface %chan into %port
        : (!ryl.channel<i32>, !zov.modport<@Bus::@sink>)
    ```
  }];
  let arguments = (ins Channel:$chan, Modport:$iface);
  let assemblyFormat = [{
    $chan `into` $iface attr-dict
    `:` `(` qualified(type($chan)) `,` qualified(type($iface)) `)`
  }];
}

//===----------------------------------------------------------------------===//
// Windows
//===----------------------------------------------------------------------===//

def WrapWindow : RYL_Op<"window.wrap", [Pure, OperatesOnRYLTypes]> {
  let summary = "Makes a window value of one frame";
  let description = [{
    The frame has the window's lowered type.

    ```mlir
    %window = ryl.window.wrap %frame
        : !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
    ```
  }];
  let arguments = (ins AnyNonToken:$frame);
  let results = (outs RYLWindowType:$window);
  let assemblyFormat = [{
    $frame attr-dict `:` custom<WrapWindowType>(type($frame), type($window))
  }];
  let hasCanonicalizeMethod = 1;
  let hasFolder = 1;
  let hasVerifier = 1;
}

def UnwrapWindow
    : RYL_Op<"window.unwrap", [Pure, OperatesOnRYLTypes, InferTypeOpAdaptor]> {
  let summary = "Gives the frame that a window value holds";
  let description = [{
    The frame has the window's lowered type.

    ```mlir
    %frame = ryl.window.unwrap %window
        : !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
    ```
  }];
  let arguments = (ins RYLWindowType:$window);
  let results = (outs AnyNonToken:$frame);
  let assemblyFormat = "$window attr-dict `:` qualified(type($window))";
  let hasFolder = 1;
}

//===----------------------------------------------------------------------===//
// Bundles
//===----------------------------------------------------------------------===//

class RYL_BundleOp<string mnemonic>
    : RYL_Op<"bundle." # mnemonic, [NamesItsResults]> {
  let skipDefaultBuilders = 1;
  let hasCanonicalizeMethod = 1;
  let hasVerifier = 1;
}

def PackBundleOp : RYL_BundleOp<"pack"> {
  let summary = "Forms a bundle";
  let description = [{
    Takes the bundle's `to` channels and gives its `from` channels, each in the
    bundle's order. The bundle must be used exactly once.

    ```mlir
    %bundle, %ack = ryl.bundle.pack %req
        : !ryl.bundle<[!ryl.channel<i8> to "req", !ryl.channel<i1> from "ack"]>
    ```
  }];
  let arguments = (ins Variadic<Channel>:$toChannels);
  let results = (outs ChannelBundleType:$bundle,
                      Variadic<Channel>:$fromChannels);
  let builders = [
    OpBuilder<(ins "ChannelBundleType":$type, "ValueRange":$toChannels), [{
      $_state.addOperands(toChannels);
      $_state.addTypes(type);
      $_state.addTypes(type.getChannelTypes(ChannelDirection::from));
    }]>
  ];
  let assemblyFormat = [{
    $toChannels attr-dict `:` custom<UnPackBundleType>(
        type($toChannels), type($fromChannels), type($bundle))
  }];
}

def UnpackBundleOp : RYL_BundleOp<"unpack"> {
  let summary = "Takes a bundle apart";
  let description = [{
    Takes the bundle's `from` channels and gives its `to` channels, each in the
    bundle's order. The bundle must have no other use.

    ```mlir
    %req = ryl.bundle.unpack %ack from %bundle
        : !ryl.bundle<[!ryl.channel<i8> to "req", !ryl.channel<i1> from "ack"]>
    ```
  }];
  let arguments = (ins ChannelBundleType:$bundle,
                       Variadic<Channel>:$fromChannels);
  let results = (outs Variadic<Channel>:$toChannels);
  let builders = [
    OpBuilder<(ins "Value":$bundle, "ValueRange":$fromChannels), [{
      $_state.addOperands(bundle);
      $_state.addOperands(fromChannels);
      auto type = cast<ChannelBundleType>(bundle.getType());
      $_state.addTypes(type.getChannelTypes(ChannelDirection::to));
    }]>
  ];
  let assemblyFormat = [{
    $fromChannels `from` $bundle attr-dict `:` custom<UnPackBundleType>(
        type($toChannels), type($fromChannels), type($bundle))
  }];
}

//===----------------------------------------------------------------------===//
// Buffers and queues
//===----------------------------------------------------------------------===//

def ChannelBufferOp : RYL_ChannelOp<"buffer", "getOutput", [Pure]> {
  let summary = "A chain of pipeline stages";
  let description = [{
    There is one stage unless `stages` says otherwise, and the stages are named
    after `name`. The two ends may use different signaling standards.

    ```mlir
    %out = ryl.buffer %clk, %rst, %in {name = "b0", stages = 2 : i64}
        : !ryl.channel<i32> -> !ryl.channel<i32, FIFO>
    ```
  }];
  let arguments = (ins Plim_ClockType:$clk, I1:$rst, Channel:$input,
                       OptionalAttr<PositiveI64Attr>:$stages,
                       OptionalAttr<StrAttr>:$name);
  let results = (outs Channel:$output);
  let assemblyFormat = [{
    $clk `,` $rst `,` $input attr-dict
    `:` qualified(type($input)) `->` qualified(type($output))
  }];
  let hasVerifier = 1;
}

def PipelineStageOp : RYL_ChannelOp<"stage", "getInput", [
    Pure, AllTypesMatch<["input", "output"]>]> {
  let summary = "One pipeline stage";
  let description = [{
    A string attribute `name` names the instance that the stage becomes.

    ```mlir
    %out = ryl.stage %clk, %rst, %in : !ryl.channel<i32>
    ```
  }];
  let arguments = (ins Plim_ClockType:$clk, I1:$rst, Channel:$input);
  let results = (outs Channel:$output);
  let assemblyFormat = [{
    $clk `,` $rst `,` $input attr-dict `:` qualified(type($input))
  }];
}

def FIFOOp : RYL_Op<"fifo"> {
  let summary = "A queue of a fixed depth";
  let description = [{
    The two ends may use different signaling standards. The output's data delay
    becomes the queue's read latency.

    With a ValidReady or FIFO input, whether the queue takes a message depends
    on its own state alone, never on what its consumer does in the same cycle:
    its ready (or read enable) is `not full`. So a queue of depth 1 takes a
    message only when it is empty, and moves one message every second cycle; a
    queue of depth 2 keeps the full rate. A ValidOnly producer cannot wait, so
    with a ValidOnly input the queue also takes a message on an edge on which
    it is full and its consumer reads: it takes one on every edge while its
    consumer keeps up.

    So a ValidOnly producer that reaches a depth-1 queue with a ValidReady or
    FIFO input through a buffer, which makes its channel ValidReady, or through
    another queue loses half of its messages, even while every consumer is
    always ready. Nothing warns of this: give that queue a depth of 2.

    ```mlir
    %out = ryl.fifo in %in clk %clk rst %rst depth 16 : <i32> -> <i32, FIFO>
    ```
  }];
  let arguments = (ins Plim_ClockType:$clk, I1:$rst, Channel:$input,
                       PositiveI64Attr:$depth);
  let results = (outs Channel:$output);
  let assemblyFormat = [{
    `in` $input `clk` $clk `rst` $rst `depth` $depth attr-dict
    `:` type($input) `->` type($output)
  }];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Sources, snoops and endpoints
//===----------------------------------------------------------------------===//

def NullSourceOp : RYL_Op<"null", [Pure]> {
  let summary = "A channel that never offers a message";
  let description = [{
    Ties off a consumer that has no producer.

    ```mlir
    %idle = ryl.null : !ryl.channel<i32>
    ```
  }];
  let results = (outs Channel:$output);
  let assemblyFormat = "attr-dict `:` qualified(type($output))";
}

class RYL_SnoopOp<string mnemonic>
    : RYL_Op<"snoop." # mnemonic, [InferTypeOpAdaptor]> {
  let arguments = (ins Channel:$input);
  let assemblyFormat = "$input attr-dict `:` qualified(type($input))";
  let hasVerifier = 1;
}

def SnoopValidReadyOp : RYL_SnoopOp<"vr"> {
  let summary = "Watches the signals of a valid-ready channel";
  let description = [{
    A snoop takes no part in the handshake and is not a consumer.

    ```mlir
    %valid, %ready, %data = ryl.snoop.vr %chan : !ryl.channel<i8>
    ```
  }];
  let results = (outs I1:$valid, I1:$ready, AnyNonToken:$data);
}

def SnoopTransactionOp : RYL_SnoopOp<"xact"> {
  let summary = "Watches the messages on a channel";
  let description = [{
    `transaction` is high in each cycle in which a message moves. A snoop takes
    no part in the handshake and is not a consumer.

    ```mlir
    %transaction, %data = ryl.snoop.xact %chan : !ryl.channel<i8, FIFO>
    ```
  }];
  let results = (outs I1:$transaction, AnyNonToken:$data);
}

def CosimToHostEndpointOp : RYL_Op<"cosim.to_host"> {
  let summary = "Sends a channel to the host of a cosimulation";
  let description = [{
    The channel is valid-ready, and the host knows it by `id`.

    ```mlir
    ryl.cosim.to_host %clk, %rst, %req, "ep.req" : !ryl.channel<i32>
    ```
  }];
  let arguments = (ins Plim_ClockType:$clk, I1:$rst, Channel:$channel,
                       StrAttr:$id);
  let assemblyFormat = [{
    $clk `,` $rst `,` $channel `,` $id attr-dict `:` qualified(type($channel))
  }];
  let hasVerifier = 1;
}

def CosimFromHostEndpointOp : RYL_Op<"cosim.from_host"> {
  let summary = "Receives a channel from the host of a cosimulation";
  let description = [{
    The channel is valid-ready, and the host knows it by `id`.

    ```mlir
    %resp = ryl.cosim.from_host %clk, %rst, "ep.resp" : !ryl.channel<i8>
    ```
  }];
  let arguments = (ins Plim_ClockType:$clk, I1:$rst, StrAttr:$id);
  let results = (outs Channel:$channel);
  let assemblyFormat = [{
    $clk `,` $rst `,` $id attr-dict `:` qualified(type($channel))
  }];
  let hasVerifier = 1;
}

#endif // RYL_CHANNELOPS_TD
