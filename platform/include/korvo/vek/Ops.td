//===- Ops.td - Operations of the vek dialect --------------*- tablegen -*-===//

#ifndef KORVO_VEK_OPS_TD
#define KORVO_VEK_OPS_TD

include "korvo/support/Constraints.td"
include "korvo/vek/Attributes.td"
include "korvo/vek/OpInterfaces.td"
include "korvo/vek/Types.td"
include "mlir/IR/BuiltinAttributes.td"
include "mlir/IR/OpAsmInterface.td"
include "mlir/IR/RegionKindInterface.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

class VEK_Op<string mnemonic, list<Trait> traits = []>
    : Op<VEK_Dialect, mnemonic, traits>;

//===----------------------------------------------------------------------===//
// Modules and instances
//===----------------------------------------------------------------------===//

def VEK_LocationListAttr
    : TypedArrayAttrBase<LocationAttr, "array of locations">;

class VEK_ModuleOpBase<string mnemonic, list<Trait> traits = []>
    : VEK_Op<mnemonic, !listconcat([
        HasParent<"::mlir::ModuleOp">,
        DeclareOpInterfaceMethods<PortList>,
        DeclareOpInterfaceMethods<VEKModuleLike, ["getDeclaredParameters"]>,
        VEKMutableModuleLike], traits)> {
  dag commonArguments = (ins
    NonEmptySymbolNameAttr:$sym_name,
    TypeAttrOf<VEK_ModuleType>:$moduleType,
    DefaultValuedAttr<VEK_ParamListAttr, "{}">:$parameters,
    OptionalAttr<VEK_LocationListAttr>:$portLocs);
  let skipDefaultBuilders = 1;
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let extraClassDefinition = [{
    ModuleType $cppClass::getVEKModuleType() { return getModuleType(); }
    void $cppClass::setVEKModuleType(ModuleType type) { setModuleType(type); }
    ArrayAttr $cppClass::getDeclaredParameters() { return getParameters(); }

    SmallVector<PortInfo> $cppClass::getPortList() {
      return describePorts(getModuleType(), getAllPortLocs());
    }
    PortInfo $cppClass::getPort(size_t portId) { return getPortList()[portId]; }
    size_t $cppClass::getPortIdForInputId(size_t inputId) {
      return getModuleType().getInputIds()[inputId];
    }
    size_t $cppClass::getPortIdForOutputId(size_t outputId) {
      return getModuleType().getOutputIds()[outputId];
    }
    size_t $cppClass::getNumPorts() {
      return getModuleType().getPorts().size();
    }
    size_t $cppClass::getNumInputPorts() {
      return getModuleType().getNumInputs();
    }
    size_t $cppClass::getNumOutputPorts() {
      return getModuleType().getNumOutputs();
    }

    SmallVector<Location> $cppClass::getAllPortLocs() {
      if (ArrayAttr locs = getPortLocsAttr())
        return ::llvm::to_vector_of<Location>(
            locs.getAsRange<::mlir::LocationAttr>());
      return SmallVector<Location>(getNumPorts(), getLoc());
    }
    void $cppClass::setAllPortLocsAttrs(ArrayRef<Attribute> locs) {
      setPortLocsAttr(ArrayAttr::get(getContext(), locs));
    }
    void $cppClass::setAllPortNames(ArrayRef<Attribute> names) {
      setModuleType(renamePorts(getModuleType(), names));
    }
  }];
}

def VEKModuleOp : VEK_ModuleOpBase<"module", [
    IsolatedFromAbove, RegionKindInterface, HasOnlyGraphRegion,
    SingleBlockImplicitTerminator<"OutputOp">,
    DeclareOpInterfaceMethods<OpAsmOpInterface,
                              ["getAsmBlockArgumentNames"]>]> {
  let summary = "A hardware module";
  let description = [{
    The body is a graph region with one argument per input port. An input is
    named after its argument unless a quoted name follows.

    ```mlir
    vek.module @Wire(input %a "odd name": i8, output y: i8) {
      vek.output %a : i8
    }
    ```
  }];
  let arguments = commonArguments;
  let regions = (region SizedRegion<1>:$bodyRegion);
  // Once the body has verified, each dialect that implements
  // `ModuleBodyVerifier` checks it as a whole.
  let hasRegionVerifier = 1;
  let builders = [
    // The body gets its arguments and a `vek.output` without operands.
    OpBuilder<(ins "StringAttr":$name, "ArrayRef<PortInfo>":$ports,
                   CArg<"ArrayAttr", "{}">:$parameters)>
  ];
}

def VEKModuleExternOp : VEK_ModuleOpBase<"module.extern"> {
  let summary = "A module that is defined outside the design";
  let description = [{
    `verilogName` is the module's name in the outside world, if that differs
    from the symbol.

    ```mlir
    vek.module.extern @Sized(input d: !vek.int<#vek.param_ref<"W", i32>>)
        params [#vek.param<"W", i32>] attributes {verilogName = "sized"}
    ```
  }];
  let arguments = !con(commonArguments,
                       (ins OptionalAttr<StrAttr>:$verilogName));
  let builders = [
    OpBuilder<(ins "StringAttr":$name, "ArrayRef<PortInfo>":$ports,
                   "StringRef":$verilogName, "ArrayAttr":$parameters)>
  ];
}

def OutputOp
    : VEK_Op<"output", [Pure, Terminator, HasParent<"VEKModuleOp">]> {
  let summary = "Drives the outputs of a module";
  let description = [{
    ```mlir
    vek.output %sum, %carry : i8, i1
    ```
  }];
  let arguments = (ins Variadic<AnyType>:$outputs);
  let builders = [
    OpBuilder<(ins), [{ build($_builder, $_state, ValueRange()); }]>
  ];
  let assemblyFormat = "attr-dict ($outputs^ `:` type($outputs))?";
  let hasVerifier = 1;
}

def InstanceOp : VEK_Op<"instance", [
    DeclareOpInterfaceMethods<InstanceOpInterface>, VEKInstanceLike,
    DeclareOpInterfaceMethods<InnerSymbolOpInterface>,
    DeclareOpInterfaceMethods<SymbolUserOpInterface>]> {
  let summary = "An instance of a module";
  let description = [{
    The ports must agree with the module's in number, name and type once the
    parameter values are put in. An instance is never dead code.

    ```mlir
    %q = vek.instance "u0" sym @u0 of @Sized
        params [#vek.param<"W", i32 = 8 : i32>] (d: i8 = %a) -> (q: i1)
    ```
  }];
  let arguments = (ins
    StrAttr:$instanceName,
    NonEmptyFlatSymbolRefAttr:$moduleName,
    Variadic<AnyType>:$inputs,
    StrArrayAttr:$inputNames,
    StrArrayAttr:$outputNames,
    DefaultValuedAttr<VEK_ParamListAttr, "{}">:$parameters,
    OptionalAttr<NonEmptySymbolNameAttr>:$innerSym);
  let results = (outs Variadic<AnyType>:$outputs);
  let builders = [
    // Takes the port names and the result types from the module.
    OpBuilder<(ins "VEKModuleLike":$module, "StringAttr":$name,
                   "ValueRange":$inputs, CArg<"ArrayAttr", "{}">:$parameters,
                   CArg<"StringAttr", "{}">:$innerSym)>
  ];
  let assemblyFormat = [{
    $instanceName (`sym` $innerSym^)? `of` $moduleName (`params` $parameters^)?
    custom<InstanceInputs>($inputNames, $inputs, type($inputs)) ``
    custom<InstanceOutputs>($outputNames, type($outputs)) attr-dict
  }];
  let hasVerifier = 1;
  let extraClassDeclaration = [{
    /// Creates an instance like this one for the present ports of `module`.
    InstanceOp cloneWithInputs(OpBuilder &builder, VEKModuleLike module,
                               ValueRange inputs);

    /// Returns the types that the outputs of `module` have under `parameters`.
    static SmallVector<Type> getOutputTypes(VEKModuleLike module,
                                            ArrayAttr parameters);

    /// Checks that the ports of this instance are those of `module`, as its
    /// symbol-use verifier does once it has found the module.
    LogicalResult verifyPorts(VEKModuleLike module);
  }];
}

//===----------------------------------------------------------------------===//
// Type declarations
//===----------------------------------------------------------------------===//

def TypeScopeOp : VEK_Op<"type_scope", [
    Symbol, SymbolTable, NoRegionArguments, NoTerminator, SingleBlock]> {
  let summary = "A named group of type declarations";
  let description = [{
    ```mlir
    vek.type_scope @types {
      vek.typedecl @Word : i32
    }
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name);
  let regions = (region SizedRegion<1>:$bodyRegion);
  let assemblyFormat = "$sym_name $bodyRegion attr-dict";
}

def TypedeclOp : VEK_Op<"typedecl", [HasParent<"TypeScopeOp">, Symbol]> {
  let summary = "Declares the name of a type alias";
  let description = [{
    The quoted name, if there is one, is the one to show to the outside world.

    ```mlir
    vek.typedecl @Byte "byte_t" : i8
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name,
                       OptionalAttr<StrAttr>:$verilogName, TypeAttr:$type);
  let assemblyFormat = "$sym_name ($verilogName^)? attr-dict `:` $type";
  let extraClassDeclaration = [{
    StringRef getPreferredName() {
      return getVerilogName().value_or(getSymName());
    }
  }];
}

//===----------------------------------------------------------------------===//
// Values
//===----------------------------------------------------------------------===//

def ConstantOp : VEK_Op<"constant", [
    Pure, ConstantLike, AllTypesMatch<["value", "result"]>]> {
  let summary = "An integer constant";
  let description = [{
    ```mlir
    %five = vek.constant 5 : i8
    %yes = vek.constant true
    ```
  }];
  let arguments = (ins Builtin_IntegerAttr:$value);
  let results = (outs AnyInteger:$result);
  let builders = [
    OpBuilder<(ins "Type":$type, "int64_t":$value), [{
      build($_builder, $_state, type, $_builder.getIntegerAttr(type, value));
    }]>
  ];
  let assemblyFormat = "attr-dict $value";
  let hasFolder = 1;
}

def AggregateConstantOp : VEK_Op<"aggregate_constant", [Pure]> {
  let summary = "A constant array of integers";
  let description = [{
    The element at index 0 comes first.

    ```mlir
    %table = vek.aggregate_constant [1 : i8, 2 : i8] : !vek.array<i8, 2>
    ```
  }];
  let arguments = (ins ArrayAttr:$elements);
  let results = (outs
    AnyTypeOf<[VEK_ArrayType, VEK_UnpackedArrayType]>:$result);
  let assemblyFormat = "$elements attr-dict `:` type($result)";
  let hasVerifier = 1;
}

def ArrayCreateOp : VEK_Op<"array_create", [
    Pure, SameTypeOperands, InferTypeOpAdaptor]> {
  let summary = "Makes an array of values";
  let description = [{
    The element at the highest index comes first.

    ```mlir
    %pair = vek.array_create %e1, %e0 : i8
    ```
  }];
  let arguments = (ins Variadic<AnyType>:$inputs);
  let results = (outs VEK_ArrayType:$result);
  let assemblyFormat = [{
    $inputs attr-dict `:` custom<ElementType>(ref($inputs), type($inputs))
  }];
}

def ArrayGetOp : VEK_Op<"array_get", [Pure, InferTypeOpAdaptor]> {
  let summary = "Selects an element of an array";
  let description = [{
    At a constant index of a `vek.array_create` it folds to that element.

    ```mlir
    %e = vek.array_get %pair[%i] : !vek.array<i8, 2>, i1
    ```
  }];
  let arguments = (ins VEK_ArrayType:$input, AnyInteger:$index);
  let results = (outs AnyType:$result);
  let assemblyFormat = [{
    $input `[` $index `]` attr-dict `:` qualified(type($input)) `,` type($index)
  }];
  let hasFolder = 1;
}

def StructExtractOp : VEK_Op<"struct_extract", [Pure, InferTypeOpAdaptor]> {
  let summary = "Selects a field of a struct";
  let description = [{
    Takes the first field of that name. The struct may be behind an alias.

    ```mlir
    %a = vek.struct_extract %s["a"] : !vek.struct<a: i8>
    ```
  }];
  let arguments = (ins AnyType:$input, StrAttr:$field);
  let results = (outs AnyType:$result);
  let assemblyFormat = "$input `[` $field `]` attr-dict `:` type($input)";
}

def BitcastOp : VEK_Op<"bitcast", [Pure]> {
  let summary = "Reads the same wires as another type";
  let description = [{
    Both types must have the same known width. A cast to the input's own type
    folds to the input.

    ```mlir
    %bits = vek.bitcast %s : !vek.struct<a: i8> to i8
    ```
  }];
  let arguments = (ins AnyType:$input);
  let results = (outs AnyType:$result);
  let assemblyFormat = "$input attr-dict `:` type($input) `to` type($result)";
  let hasFolder = 1;
  let hasVerifier = 1;
}

#endif // KORVO_VEK_OPS_TD
