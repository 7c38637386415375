//===- Types.td - Types of the vek dialect -----------------*- tablegen -*-===//

#ifndef KORVO_VEK_TYPES_TD
#define KORVO_VEK_TYPES_TD

include "korvo/vek/Dialect.td"
include "korvo/vek/TypeInterfaces.td"
include "mlir/IR/AttrTypeBase.td"

class VEK_Type<string name, string typeMnemonic, list<Trait> traits = []>
    : TypeDef<VEK_Dialect, name, traits> {
  let mnemonic = typeMnemonic;
}

def VEK_IntType : VEK_Type<"Int", "int"> {
  let summary = "an integer whose width is a parameter";
  let description = [{
    ```mlir
    !vek.int<#vek.param_ref<"W", i32>>
    ```
  }];
  let parameters = (ins "ParamDeclRefAttr":$width);
  let assemblyFormat = "`<` qualified($width) `>`";
}

class VEK_ArrayTypeBase<string name, string typeMnemonic>
    : VEK_Type<name, typeMnemonic, [HasBitWidth]> {
  let parameters = (ins
    "Type":$elementType,
    AttrOrTypeParameter<"Attribute", "a ui64 or a parameter">:$sizeAttr);
  let builders = [
    TypeBuilderWithInferredContext<
        (ins "Type":$elementType, "uint64_t":$size), [{
      MLIRContext *context = elementType.getContext();
      return $_get(context, elementType, getArraySizeAttr(context, size));
    }]>
  ];
  let assemblyFormat = "`<` $elementType `,` custom<ArraySize>($sizeAttr) `>`";
  let extraClassDeclaration = [{
    /// Returns false if the size is a parameter.
    bool hasConstantSize() const {
      return ::llvm::isa<::mlir::IntegerAttr>(getSizeAttr());
    }

    /// Returns the size, which must be constant.
    uint64_t getNumElements() const {
      return ::llvm::cast<::mlir::IntegerAttr>(getSizeAttr()).getUInt();
    }
  }];
}

def VEK_ArrayType : VEK_ArrayTypeBase<"Array", "array"> {
  let summary = "a packed array";
  let description = [{
    The highest index lies in the top bits.

    ```mlir
    !vek.array<i8, 4>
    !vek.array<i8, #vek.param_ref<"N", i32>>
    ```
  }];
}

def VEK_UnpackedArrayType
    : VEK_ArrayTypeBase<"UnpackedArray", "unpacked_array"> {
  let summary = "an unpacked array";
  let description = [{
    The shape of a memory.

    ```mlir
    !vek.unpacked_array<i64, 4>
    ```
  }];
}

def VEK_StructType : VEK_Type<"Struct", "struct", [HasBitWidth]> {
  let summary = "a struct";
  let description = [{
    The first field lies in the top bits. Field names may repeat.

    ```mlir
    !vek.struct<a: i8, "b c": i4>
    ```
  }];
  let parameters = (ins ArrayRefParameter<"StructField">:$elements);
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
    /// Returns the type of the first field called `name`, or null.
    Type getFieldType(StringRef name) const;
  }];
}

def VEK_UnionType : VEK_Type<"Union", "union", [HasBitWidth]> {
  let summary = "a union";
  let description = [{
    Each member lies at its own bit offset, which is 0 unless written.

    ```mlir
    !vek.union<a: i8, b: i4 at 2>
    ```
  }];
  let parameters = (ins ArrayRefParameter<"UnionField">:$elements);
  let hasCustomAssemblyFormat = 1;
}

def VEK_TypeAliasType : VEK_Type<"TypeAlias", "alias", [HasBitWidth]> {
  let summary = "a named type";
  let description = [{
    The name may be that of a `vek.typedecl`, but need not be declared.

    ```mlir
    !vek.alias<@types::@Word, i32>
    ```
  }];
  let parameters = (ins "SymbolRefAttr":$ref, "Type":$innerType);
  let builders = [
    TypeBuilderWithInferredContext<
        (ins "SymbolRefAttr":$ref, "Type":$innerType), [{
      return $_get(ref.getContext(), ref, innerType);
    }]>
  ];
  let assemblyFormat = "`<` $ref `,` $innerType `>`";
  let genVerifyDecl = 1;
  let extraClassDeclaration = [{
    /// Returns the type at the end of this chain of aliases.
    Type getCanonicalType() const;

    /// Returns the declaration of this alias, or null.
    TypedeclOp getTypeDecl(const VEKSymbolCache &cache) const;
  }];
}

def VEK_ModuleType : VEK_Type<"Module", "module"> {
  let summary = "the ports of a module";
  let description = [{
    One ordered list in which inputs and outputs may interleave. Ports are told
    apart by position, so their names may repeat.

    ```mlir
    !vek.module<input a: i8, output b: i8>
    ```
  }];
  let parameters = (ins ArrayRefParameter<"ModulePort">:$ports);
  let genStorageClass = 0;
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
    /// Return the positions in `getPorts()` of the inputs and of the outputs.
    ArrayRef<unsigned> getInputIds() const;
    ArrayRef<unsigned> getOutputIds() const;

    size_t getNumInputs() const { return getInputIds().size(); }
    size_t getNumOutputs() const { return getOutputIds().size(); }

    const ModulePort &getInput(size_t argNum) const {
      return getPorts()[getInputIds()[argNum]];
    }
    const ModulePort &getOutput(size_t argNum) const {
      return getPorts()[getOutputIds()[argNum]];
    }

    ArrayAttr getInputNames() const;
    ArrayAttr getOutputNames() const;
  }];
}

#endif // KORVO_VEK_TYPES_TD
