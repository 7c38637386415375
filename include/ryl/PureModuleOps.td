//===- PureModuleOps.td - Modules made only of channels ----*- tablegen -*-===//

#ifndef RYL_PUREMODULEOPS_TD
#define RYL_PUREMODULEOPS_TD

include "korvo/support/Constraints.td"
include "korvo/vek/OpInterfaces.td"
include "mlir/IR/RegionKindInterface.td"
include "ryl/Types.td"

def RYLPureModuleOp : RYL_Op<"pure_module", [
    NoTerminator, NoRegionArguments, SingleBlock, HasParent<"::mlir::ModuleOp">,
    Symbol, RegionKindInterface, HasOnlyGraphRegion,
    DeclareOpInterfaceMethods<PortList>, ModuleOpInterface,
    DeclareOpInterfaceMethods<VEKModuleLike,
                              ["setAllPortAttrs", "removeAllPortAttrs"]>]> {
  let summary = "A module of ryl operations and instances alone";
  let description = [{
    Its instances are wired to each other by channels and bundles only. Any
    other port of an instance connects straight to an input or an output.

    The ports are operations in the body. Until lower-ryl-to-physical makes it
    a `vek.module`, a pure module has no ports as seen from outside.

    ```mlir
    ryl.pure_module @Top {
      %clk = ryl.pure_module.input "clk" : !plim.clock
      %c = vek.instance "p" of @Producer (clk: !plim.clock = %clk)
          -> (out: !ryl.channel<i8>)
      vek.instance "c" of @Consumer (in: !ryl.channel<i8> = %c)
    }
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name);
  let regions = (region SizedRegion<1>:$body);
  let assemblyFormat = "$sym_name attr-dict-with-keyword $body";
  let hasRegionVerifier = 1;
}

class RYL_PureModuleMemberOp<string mnemonic>
    : RYL_Op<"pure_module." # mnemonic, [HasParent<"RYLPureModuleOp">]>;

def RYLPureModuleInputOp : RYL_PureModuleMemberOp<"input"> {
  let summary = "An input port of a pure module";
  let description = [{
    Inputs with the same name and type are one port.

    ```mlir
    %a = ryl.pure_module.input "a" : i32
    ```
  }];
  let arguments = (ins StrAttr:$name);
  let results = (outs AnyNonToken:$value);
  let assemblyFormat = "$name attr-dict `:` type($value)";
}

def RYLPureModuleOutputOp : RYL_PureModuleMemberOp<"output"> {
  let summary = "An output port of a pure module";
  let description = [{
    No other port may have its name.

    ```mlir
    ryl.pure_module.output "sum", %s : i32
    ```
  }];
  let arguments = (ins StrAttr:$name, AnyNonToken:$value);
  let assemblyFormat = "$name `,` $value attr-dict `:` type($value)";
}

def RYLPureModuleParamOp : RYL_PureModuleMemberOp<"param"> {
  let summary = "A parameter of a pure module";
  let description = [{
    ```mlir
    ryl.pure_module.param "WIDTH" : i32
    ```
  }];
  let arguments = (ins StrAttr:$name, TypeAttr:$type);
  let assemblyFormat = "$name `:` $type attr-dict";
}

#endif // RYL_PUREMODULEOPS_TD
