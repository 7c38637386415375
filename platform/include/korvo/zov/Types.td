//===- Types.td - Types of the zov dialect -----------------*- tablegen -*-===//

#ifndef KORVO_ZOV_TYPES_TD
#define KORVO_ZOV_TYPES_TD

include "korvo/zov/Dialect.td"
include "mlir/IR/AttrTypeBase.td"

class ZOV_Type<string name, string typeMnemonic> : TypeDef<ZOV_Dialect, name> {
  let mnemonic = typeMnemonic;
}

def ZOV_StorageType : ZOV_Type<"Storage", "storage"> {
  let summary = "something assignable";
  let description = [{
    ```mlir
    !zov.storage<i8>
    ```
  }];
  let parameters = (ins "Type":$elementType);
  let builders = [
    TypeBuilderWithInferredContext<(ins "Type":$elementType), [{
      return $_get(elementType.getContext(), elementType);
    }]>
  ];
  let assemblyFormat = "`<` $elementType `>`";
}

def ZOV_InterfaceType : ZOV_Type<"Interface", "interface"> {
  let summary = "an instance of an interface";
  let description = [{
    ```mlir
    !zov.interface<@Bus>
    ```
  }];
  let parameters = (ins "FlatSymbolRefAttr":$interface);
  let assemblyFormat = "`<` $interface `>`";
  let genVerifyDecl = 1;
}

def ZOV_ModportType : ZOV_Type<"Modport", "modport"> {
  let summary = "one side of an interface";
  let description = [{
    ```mlir
    !zov.modport<@Bus::@sink>
    ```
  }];
  let parameters = (ins "SymbolRefAttr":$modport);
  let assemblyFormat = "`<` $modport `>`";
  let genVerifyDecl = 1;
}

#endif // KORVO_ZOV_TYPES_TD
