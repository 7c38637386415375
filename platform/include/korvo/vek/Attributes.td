//===- Attributes.td - Attributes of the vek dialect -------*- tablegen -*-===//

#ifndef KORVO_VEK_ATTRIBUTES_TD
#define KORVO_VEK_ATTRIBUTES_TD

include "korvo/vek/Dialect.td"
include "mlir/IR/AttrTypeBase.td"

class VEK_Attr<string name, string attrMnemonic> : AttrDef<VEK_Dialect, name> {
  let mnemonic = attrMnemonic;
}

def VEK_InnerRefAttr : VEK_Attr<"InnerRef", "inner_ref"> {
  let summary = "Refer to a name inside a module";
  let description = [{
    ```mlir
    #vek.inner_ref<@Module::@name>
    ```
  }];
  let parameters = (ins "FlatSymbolRefAttr":$moduleRef, "StringAttr":$name);
  let builders = [
    AttrBuilderWithInferredContext<
        (ins "StringAttr":$module, "StringAttr":$name), [{
      return $_get(module.getContext(), FlatSymbolRefAttr::get(module), name);
    }]>
  ];
  let hasCustomAssemblyFormat = 1;
}

// MLIR prints an empty symbol name as text that it cannot read back.
def VEK_NonEmptyInnerRefAttr : ConfinedAttr<VEK_InnerRefAttr, [
  AttrConstraint<And<[
    CPred<"!::llvm::cast<::korvo::vek::InnerRefAttr>($_self).getModuleRef()"
          ".getValue().empty()">,
    CPred<"!::llvm::cast<::korvo::vek::InnerRefAttr>($_self).getName()"
          ".empty()">]>>]> {
  let summary = "inner reference whose names are not empty";
}

def VEK_ParamDeclAttr : VEK_Attr<"ParamDecl", "param"> {
  let summary = "A module parameter";
  let description = [{
    On a module it declares a parameter, and the value is the default. On an
    instance it gives the parameter its value.

    ```mlir
    #vek.param<"W", i32>
    #vek.param<"W", i32 = 8 : i32>
    ```
  }];
  let parameters = (ins "StringAttr":$name, "Type":$type,
                        OptionalParameter<"Attribute">:$value);
  let builders = [
    AttrBuilderWithInferredContext<(ins "StringRef":$name, "Type":$type,
                                        CArg<"Attribute", "{}">:$value), [{
      MLIRContext *context = type.getContext();
      return $_get(context, StringAttr::get(context, name), type, value);
    }]>,
    AttrBuilderWithInferredContext<
        (ins "StringRef":$name, "::mlir::TypedAttr":$value), [{
      return get(name, value.getType(), value);
    }]>
  ];
  let assemblyFormat = "`<` $name `,` $type (`=` $value^)? `>`";
}

def VEK_ParamDeclRefAttr : VEK_Attr<"ParamDeclRef", "param_ref"> {
  let summary = "The value of a module parameter";
  let description = [{
    Stands for a width or a size that each instance chooses.

    ```mlir
    #vek.param_ref<"W", i32>
    ```
  }];
  let parameters = (ins "StringAttr":$name, "Type":$type);
  let builders = [
    AttrBuilderWithInferredContext<(ins "ParamDeclAttr":$decl), [{
      return $_get(decl.getContext(), decl.getName(), decl.getType());
    }]>
  ];
  let assemblyFormat = "`<` $name `,` $type `>`";
}

def VEK_ParamListAttr
    : TypedArrayAttrBase<VEK_ParamDeclAttr, "array of parameters">;

#endif // KORVO_VEK_ATTRIBUTES_TD
