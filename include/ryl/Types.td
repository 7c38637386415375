//===- Types.td - Types of the ryl dialect -----------------*- tablegen -*-===//

#ifndef RYL_TYPES_TD
#define RYL_TYPES_TD

include "korvo/vek/TypeInterfaces.td"
include "mlir/IR/AttrTypeBase.td"
include "ryl/Dialect.td"

class RYL_Type<string name, string typeMnemonic, list<Trait> traits = []>
    : TypeDef<RYL_Dialect, name, traits> {
  let mnemonic = typeMnemonic;
}

def RYLListType : RYL_Type<"List", "list"> {
  let summary = "a list of any length";
  let description = [{
    A list has no bit width. It crosses a channel in pieces, through a window.

    ```mlir
    !ryl.list<i8>
    ```
  }];
  let parameters = (ins "Type":$elementType);
  let assemblyFormat = "`<` $elementType `>`";
}

def ChannelTypeImpl : RYL_Type<"Channel", "channel", [HasBitWidth]> {
  let summary = "an RYL channel";
  let description = [{
    A point-to-point connection that carries messages of the inner type. The
    signaling standard says which wires go with the data:

    - `ValidReady`, the default: a message moves in each cycle in which the
      producer's `valid` and the consumer's `ready` are both high.
    - `FIFO`: the consumer takes a message by raising `rden` while the
      producer's `empty` is low.
    - `ValidOnly`: a message moves whenever `valid` is high.

    The data delay is the number of cycles by which the data follows the
    handshake.

    ```mlir
    !ryl.channel<i8>
    !ryl.channel<i8, FIFO>
    !ryl.channel<i8, ValidReady(2)>
    ```
  }];
  let parameters = (ins "Type":$inner, "ChannelSignaling":$signaling,
                        "uint64_t":$dataDelay);
  let builders = [
    TypeBuilder<(ins "Type":$inner), [{
      return $_get(inner.getContext(), inner, ChannelSignaling::ValidReady, 0);
    }]>
  ];
  let assemblyFormat = [{
    `<` $inner `` custom<Signaling>($signaling, $dataDelay) `>`
  }];
  let extraClassDeclaration = [{
    // A channel's consumers are its uses by anything but a snoop. The
    // functions below take a value of a channel type, or of an alias of one,
    // which is the channel it names.

    static SmallVector<std::reference_wrapper<::mlir::OpOperand>, 4>
    getConsumers(::mlir::Value channel);
    static bool hasOneConsumer(::mlir::Value channel);
    static bool hasNoConsumers(::mlir::Value channel);

    /// Returns the only consumer, or null if there are none or several.
    static ::mlir::OpOperand *getSingleConsumer(::mlir::Value channel);

    /// Fails with an error if `channel`, which must be the result of an
    /// operation, has several consumers.
    static LogicalResult verifyChannel(::mlir::Value channel);
  }];
}

def ChannelBundleType : RYL_Type<"ChannelBundle", "bundle", [HasBitWidth]> {
  let summary = "a bundle of channels";
  let description = [{
    Named channels that travel together between two sides. A `to` channel runs
    from the side that packs the bundle to the side that unpacks it, and a
    `from` channel runs back. `reset` marks the bundle as resettable.

    ```mlir
    !ryl.bundle<[!ryl.channel<i8> to "req", !ryl.channel<i1> from "ack"]>
    ```
  }];
  let parameters = (ins OptionalArrayRefParameter<"BundledChannel">:$channels,
                        OptionalParameter<"UnitAttr">:$resettable);
  let assemblyFormat = [{
    `<` `[` (`]`) : (`` $channels^ `]`)? `` custom<Resettable>($resettable) `>`
  }];
  let extraClassDeclaration = [{
    /// Returns this bundle with every direction flipped.
    ChannelBundleType getReversed() const;

    /// Returns the members that run in `direction`, in order.
    SmallVector<BundledChannel, 2>
    getChannels(ChannelDirection direction) const;

    /// Returns the types of those members.
    SmallVector<Type> getChannelTypes(ChannelDirection direction) const;
  }];
}

def RYLWindowType : RYL_Type<"Window", "window", [HasBitWidth]> {
  let summary = "a data window";
  let description = [{
    Sends a struct as a series of frames, one frame per message. In hardware a
    message is a union with one struct per frame. An array whose length is no
    multiple of its item count adds a `<frame>_leftOver` member for the last
    piece. A window with one unnamed frame and no leftover is that frame's
    struct alone.

    ```mlir
    !ryl.window<"pkt", !vek.struct<hdr: i8, data: !vek.array<i8, 10>>,
                [<"first", [<"hdr">]>, <"body", [<"data", 4>]>]>
    ```
  }];
  let parameters = (ins "StringAttr":$name, "mlir::Type":$into,
                        OptionalArrayRefParameter<"WindowFrameType">:$frames);
  let assemblyFormat = [{
    `<` $name `,` $into `,` ` ` `[` (`]`) : (`` $frames^ `]`)? `>`
  }];
  let genVerifyDecl = 1;
  let extraClassDeclaration = [{
    /// Returns the vek type that carries one frame in hardware.
    Type getLoweredType() const;
  }];
}

def WindowFrameType : RYL_Type<"WindowFrame", "window.frame"> {
  let summary = "one frame of a data window";
  let description = [{
    A name, which may be empty, and the fields that the frame carries.

    ```mlir
    !ryl.window.frame<"first", [<"hdr">, <"data", 4>]>
    ```
  }];
  let parameters = (ins "StringAttr":$name,
                        OptionalArrayRefParameter<"WindowFieldType">:$members);
  let assemblyFormat = "`<` $name `,` ` ` `[` (`]`) : (`` $members^ `]`)? `>`";
}

def WindowFieldType : RYL_Type<"WindowField", "window.field"> {
  let summary = "one field of a frame";
  let description = [{
    Names a field of the window's struct. An array or a list goes `numItems`
    elements at a time, or one at a time without that number. A list ends with
    a `last` flag, and a `<field>_size` tells how full each piece is.

    With `countWidth` the frame carries no elements but `<field>_count`, the
    length of a list, whose elements then follow without flag or size.

    ```mlir
    !ryl.window.field<"data", 4>
    !ryl.window.field<"items" countWidth 16>
    ```
  }];
  let parameters = (ins
    "StringAttr":$fieldName,
    RYL_UnsignedParameter<"0">:$numItems,
    RYL_UnsignedParameter<"0">:$bulkCountWidth);
  let assemblyFormat = [{
    `<` $fieldName
    (`,` custom<NotNegative>(ref($fieldName)) `` $numItems^)?
    (`countWidth` custom<NotNegative>(ref($fieldName)) `` $bulkCountWidth^)?
    `>`
  }];
  let genVerifyDecl = 1;
}

def RYLAnyType : RYL_Type<"Any", "any"> {
  let summary = "any type";
  let description = [{
    In a service port it accepts whatever type a client asks for.

    ```mlir
    !ryl.channel<!ryl.any>
    ```
  }];
}

defvar Channel = ChannelTypeImpl;
def AnyNonToken : Type<TruePred, "any non-token type">;

#endif // RYL_TYPES_TD
