//===- Ops.td - Operations of the zov dialect --------------*- tablegen -*-===//
//
// Declarations, assignments and processes declare no memory effects, so MLIR
// assumes that they have some and keeps them.
//
//===----------------------------------------------------------------------===//

#ifndef KORVO_ZOV_OPS_TD
#define KORVO_ZOV_OPS_TD

include "korvo/support/Constraints.td"
include "korvo/zov/Enums.td"
include "korvo/zov/Types.td"
include "mlir/IR/SymbolInterfaces.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

class ZOV_Op<string mnemonic, list<Trait> traits = []>
    : Op<ZOV_Dialect, mnemonic, traits>;

defvar ZOV_SymbolUser = DeclareOpInterfaceMethods<SymbolUserOpInterface>;
def ZOV_PlainBody : TraitList<[NoRegionArguments, NoTerminator, SingleBlock]>;

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

def InterfaceOp : ZOV_Op<"interface", [Symbol, SymbolTable, ZOV_PlainBody]> {
  let summary = "Declares an interface";
  let description = [{
    ```mlir
    zov.interface @Bus {
      zov.signal @valid : i1
      zov.modport @sink inputs [] outputs [@valid]
    }
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name);
  let regions = (region SizedRegion<1>:$bodyRegion);
  let assemblyFormat = "$sym_name $bodyRegion attr-dict";
  let extraClassDeclaration = [{
    InterfaceType getInterfaceType();
    ModportType getModportType(StringRef modport);
  }];
}

def InterfaceSignalOp : ZOV_Op<"signal", [HasParent<"InterfaceOp">, Symbol]> {
  let summary = "Declares a signal of an interface";
  let description = [{
    ```mlir
    zov.signal @data : i8
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name, TypeAttr:$type);
  let assemblyFormat = "$sym_name attr-dict `:` $type";
}

def InterfaceModportOp
    : ZOV_Op<"modport", [HasParent<"InterfaceOp">, Symbol, ZOV_SymbolUser]> {
  let summary = "Declares one side of an interface";
  let description = [{
    ```mlir
    zov.modport @sink inputs [@ready] outputs [@valid, @data]
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name,
                       NonEmptyFlatSymbolRefArrayAttr:$inputs,
                       NonEmptyFlatSymbolRefArrayAttr:$outputs);
  let assemblyFormat = [{
    $sym_name `inputs` $inputs `outputs` $outputs attr-dict
  }];
}

def InterfaceInstanceOp : ZOV_Op<"interface_instance", [ZOV_SymbolUser]> {
  let summary = "Instantiates an interface";
  let description = [{
    ```mlir
    %bus = zov.interface_instance {name = "bus"} : !zov.interface<@Bus>
    ```
  }];
  let arguments = (ins OptionalAttr<StrAttr>:$name);
  let results = (outs ZOV_InterfaceType:$result);
  let assemblyFormat = "attr-dict `:` qualified(type($result))";
}

def GetModportOp : ZOV_Op<"get_modport", [Pure, ZOV_SymbolUser]> {
  let summary = "Selects one side of an interface instance";
  let description = [{
    ```mlir
    %port = zov.get_modport %bus
        : !zov.interface<@Bus> -> !zov.modport<@Bus::@sink>
    ```
  }];
  let arguments = (ins ZOV_InterfaceType:$iface);
  let results = (outs ZOV_ModportType:$result);
  let assemblyFormat = [{
    $iface attr-dict `:` qualified(type($iface)) `->` qualified(type($result))
  }];
}

def ReadInterfaceSignalOp
    : ZOV_Op<"read_signal", [MemoryEffects<[MemRead]>, ZOV_SymbolUser]> {
  let summary = "Reads a signal of an interface instance";
  let description = [{
    ```mlir
    %valid = zov.read_signal %bus[@valid] : !zov.interface<@Bus> -> i1
    ```
  }];
  let arguments = (ins ZOV_InterfaceType:$iface,
                       NonEmptyFlatSymbolRefAttr:$signal);
  let results = (outs AnyType:$result);
  let assemblyFormat = [{
    $iface `[` $signal `]` attr-dict `:` qualified(type($iface))
    `->` type($result)
  }];
}

def AssignInterfaceSignalOp : ZOV_Op<"assign_signal", [ZOV_SymbolUser]> {
  let summary = "Drives a signal of an interface instance";
  let description = [{
    ```mlir
    zov.assign_signal %bus[@ready] = %yes : !zov.interface<@Bus>, i1
    ```
  }];
  let arguments = (ins ZOV_InterfaceType:$iface,
                       NonEmptyFlatSymbolRefAttr:$signal, AnyType:$src);
  let assemblyFormat = [{
    $iface `[` $signal `]` `=` $src attr-dict `:` qualified(type($iface))
    `,` type($src)
  }];
}

//===----------------------------------------------------------------------===//
// Storage
//===----------------------------------------------------------------------===//

class ZOV_DeclarationOp<string mnemonic> : ZOV_Op<mnemonic> {
  let summary = "Declares a `" # mnemonic # "` variable";
  let description = [{
    The name is optional.

    ```mlir
    %x = zov.}] # mnemonic # [{ "x" : !zov.storage<i8>
    ```
  }];
  let arguments = (ins OptionalAttr<StrAttr>:$name);
  let results = (outs ZOV_StorageType:$result);
  let skipDefaultBuilders = 1;
  let builders = [
    OpBuilder<(ins "Type":$elementType, CArg<"StringAttr", "{}">:$name), [{
      $_state.getOrAddProperties<Properties>().name = name;
      $_state.addTypes(StorageType::get(elementType));
    }]>
  ];
  let assemblyFormat = "($name^)? attr-dict `:` qualified(type($result))";
}

def RegOp : ZOV_DeclarationOp<"reg">;
def LogicOp : ZOV_DeclarationOp<"logic">;

def ArrayIndexInOutOp : ZOV_Op<"index", [Pure, InferTypeOpAdaptor]> {
  let summary = "Selects an element of a stored array";
  let description = [{
    ```mlir
    %slot = zov.index %mem[%at] : !zov.storage<!vek.unpacked_array<i8, 4>>, i2
    ```
  }];
  let arguments = (ins ZOV_StorageType:$input, AnyInteger:$index);
  let results = (outs ZOV_StorageType:$result);
  let assemblyFormat = [{
    $input `[` $index `]` attr-dict `:` qualified(type($input)) `,` type($index)
  }];
}

def ReadInOutOp
    : ZOV_Op<"read", [MemoryEffects<[MemRead]>, InferTypeOpAdaptor]> {
  let summary = "Reads a stored value";
  let description = [{
    ```mlir
    %word = zov.read %slot : !zov.storage<i8>
    ```
  }];
  let arguments = (ins ZOV_StorageType:$input);
  let results = (outs AnyType:$result);
  let assemblyFormat = "$input attr-dict `:` qualified(type($input))";
}

class ZOV_AssignmentOp<string mnemonic, string kind> : ZOV_Op<mnemonic, [
    TypesMatchWith<"the destination stores the source's type", "src", "dest",
                   "::korvo::zov::StorageType::get($_self)">]> {
  let summary = "A " # kind # " assignment";
  let description = [{
    ```mlir
    zov.}] # mnemonic # [{ %slot = %data : i8
    ```
  }];
  let arguments = (ins ZOV_StorageType:$dest, AnyType:$src);
  let assemblyFormat = "$dest `=` $src attr-dict `:` type($src)";
}

def AssignOp : ZOV_AssignmentOp<"assign", "continuous">;
def PAssignOp : ZOV_AssignmentOp<"passign", "non-blocking">;

//===----------------------------------------------------------------------===//
// Processes
//===----------------------------------------------------------------------===//

def AlwaysFFOp : ZOV_Op<"always_ff", [ZOV_PlainBody]> {
  let summary = "A clocked process";
  let description = [{
    Runs its body at each clock edge at which the reset, if there is one, is
    not asserted.

    ```mlir
    zov.always_ff posedge %edge reset sync posedge %rst {
      zov.passign %slot = %data : i8
    }
    ```
  }];
  let arguments = (ins
    EventControlAttr:$clockEdge, I1:$clock,
    DefaultValuedAttr<ResetTypeAttr, "ResetType::None">:$resetType,
    OptionalAttr<EventControlAttr>:$resetEdge, Optional<I1>:$reset);
  let regions = (region SizedRegion<1>:$bodyRegion);
  let assemblyFormat = [{
    $clockEdge $clock (`reset` $resetType $resetEdge $reset^)? $bodyRegion
    attr-dict
  }];
  let hasVerifier = 1;
}

def IfOp : ZOV_Op<"if", [ZOV_PlainBody]> {
  let summary = "Runs its body when a condition holds";
  let description = [{
    ```mlir
    zov.if %valid {
      zov.passign %slot = %data : i8
    }
    ```
  }];
  let arguments = (ins I1:$condition);
  let regions = (region SizedRegion<1>:$bodyRegion);
  let assemblyFormat = "$condition $bodyRegion attr-dict";
}

#endif // KORVO_ZOV_OPS_TD
