//===- Attributes.td - Attributes of the ryl dialect -------*- tablegen -*-===//

#ifndef RYL_ATTRIBUTES_TD
#define RYL_ATTRIBUTES_TD

include "mlir/IR/AttrTypeBase.td"
include "ryl/Dialect.td"

class RYL_Attr<string name, string attrMnemonic> : AttrDef<RYL_Dialect, name> {
  let mnemonic = attrMnemonic;
}

def SinkChannelAttr : RYL_Attr<"NullChannel", "null"> {
  let summary = "A channel that carries nothing";
  let description = [{
    Holds the type of such a channel, for tools that build on the dialect.

    ```mlir
    #ryl<null !ryl.channel<i1>>
    ```
  }];
  let parameters = (ins "TypeAttr":$type);
  let assemblyFormat = "$type";
}

def AppIDAttr : RYL_Attr<"AppID", "appid"> {
  let summary = "An application relevant instance identifier";
  let description = [{
    The name by which host software finds an instance, a client or a service.
    Several things of one kind can share the name and differ by index.

    ```mlir
    #ryl.appid<"dma">
    #ryl.appid<"dma"[1]>
    ```
  }];
  let parameters = (ins "StringAttr":$name,
                        RYL_OptionalUnsignedParameter<>:$index);
  let assemblyFormat = [{
    `<` $name (`[` custom<NotNegative>(ref($name)) `` $index^ `]`)? `>`
  }];
}

def AppIDPathAttr : RYL_Attr<"AppIDPath", "appid_path"> {
  let summary = "The AppIDs from a root module down to an instance";
  let description = [{
    ```mlir
    #ryl.appid_path<@Top[<"core"[0]>, <"dma">]>
    ```
  }];
  let parameters = (ins "FlatSymbolRefAttr":$root,
                        OptionalArrayRefParameter<"AppIDAttr">:$path);
  let assemblyFormat = "`<` $root `[` (`]`) : (`` $path^ `]`)? `>`";
  let genVerifyDecl = 1;
  let extraClassDeclaration = [{
    /// Returns the path without its last AppID, or null for an empty path.
    AppIDPathAttr getParent() const;
  }];
}

def BlobAttr : RYL_Attr<"Blob", "blob"> {
  let summary = "A binary blob";
  let description = [{
    Any bytes, written as base64.

    ```mlir
    #ryl.blob<"cnls">
    ```
  }];
  let parameters = (ins ArrayRefParameter<"uint8_t">:$data);
  let hasCustomAssemblyFormat = 1;
}

def AppIDArrayAttr : TypedArrayAttrBase<AppIDAttr, "Array of AppIDs">;

#endif // RYL_ATTRIBUTES_TD
