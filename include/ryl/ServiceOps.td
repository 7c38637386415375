//===- ServiceOps.td - Services and their clients ----------*- tablegen -*-===//

#ifndef RYL_SERVICEOPS_TD
#define RYL_SERVICEOPS_TD

include "korvo/support/Constraints.td"
include "korvo/vek/Attributes.td"
include "mlir/IR/SymbolInterfaces.td"
include "ryl/Attributes.td"
include "ryl/Interfaces.td"
include "ryl/Types.td"

//===----------------------------------------------------------------------===//
// Declarations
//===----------------------------------------------------------------------===//

class RYL_ServiceDeclOp<string mnemonic, list<Trait> traits = []>
    : RYL_Op<mnemonic, !listconcat(traits, [
        HasParent<"::mlir::ModuleOp">, Symbol,
        DeclareOpInterfaceMethods<ServiceDeclOpInterface>])>;

defvar ReadAndWritePorts = [{
  ServicePortInfo writePortInfo();
  ServicePortInfo readPortInfo();
}];

def CustomServiceDeclOp
    : RYL_ServiceDeclOp<"service.decl", [SingleBlock, NoTerminator]> {
  let summary = "Declares a service with ports of the designer's choice";
  let description = [{
    ```mlir
    ryl.service.decl @HostComms {
      ryl.service.port @Recv : !ryl.bundle<[!ryl.channel<i8> to "recv"]>
    }
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name);
  let regions = (region SizedRegion<1>:$ports);
  let assemblyFormat = "$sym_name $ports attr-dict";
}

def ServiceDeclPortOp
    : RYL_Op<"service.port", [HasParent<"CustomServiceDeclOp">]> {
  let summary = "Declares one port of a service";
  let description = [{
    The bundle's `to` channels run towards the client.

    ```mlir
    ryl.service.port @Send : !ryl.bundle<[!ryl.channel<!ryl.any> from "send"]>
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$inner_sym,
                       TypeAttrOf<ChannelBundleType>:$toClientType);
  let assemblyFormat = "$inner_sym attr-dict `:` $toClientType";
}

def RandomAccessMemoryDeclOp
    : RYL_ServiceDeclOp<"mem.ram", [SingleBlock, NoTerminator]> {
  let summary = "Declares a memory as a service";
  let description = [{
    An address is an unsigned integer just wide enough for the depth.

    - `write`: `req` from the client (`address`, `data`), `ack` to it (`i0`).
    - `read`: `address` from the client, `data` to it.

    ```mlir
    ryl.mem.ram @Table i64 x 20
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name, TypeAttr:$innerType,
                       I64Attr:$depth);
  let assemblyFormat = "$sym_name $innerType `x` $depth attr-dict";
  let extraClassDeclaration = ReadAndWritePorts # [{
    unsigned getAddressWidth() { return ::llvm::Log2_64_Ceil(getDepth()); }
  }];
}

class RYL_StdServiceOp<string kind, string purpose, string ports,
                       code members = "">
    : RYL_ServiceDeclOp<"service.std." # kind> {
  let summary = "Declares the standard service for " # purpose;
  let description = ports # [{
    ```mlir
    ryl.service.std.}] # kind # [{ @Service
    ```
  }];
  let arguments = (ins NonEmptySymbolNameAttr:$sym_name);
  let assemblyFormat = "$sym_name attr-dict";
  let extraClassDeclaration = members # [{
    std::optional<StringRef> getTypeName() { return getOperationName(); }
  }];
}

def ChannelServiceDeclOp : RYL_StdServiceOp<"channel", "plain channels", [{
    - `to_host`: `data` from the client, of any type.
    - `from_host`: `data` to the client, of any type.
}]>;

def CallServiceDeclOp : RYL_StdServiceOp<"call", "calling the host", [{
    - `call`: `arg` from the client, `result` to it, both of any type.
}]>;

def FuncServiceDeclOp : RYL_StdServiceOp<"func", "being called by the host", [{
    - `call`: `arg` to the client, `result` from it, both of any type.
}]>;

def MMIOServiceDeclOp : RYL_StdServiceOp<"mmio", "memory-mapped I/O", [{
    - `read`: `offset` to the client (`ui32`), `data` from it (`i64`).
    - `read_write`: `cmd` to the client (`write: i1`, `offset: ui32`,
      `data: i64`), `data` from it (`i64`).
}]>;

def HostMemServiceDeclOp : RYL_StdServiceOp<"hostmem", "the host's memory", [{
    - `write`: `req` from the client (`address: ui64`, `tag: ui8`, `data` of any
      type), `ackTag` to it (`ui8`).
    - `read`: `req` from the client (`address: ui64`, `tag: ui8`), `resp` to it
      (`tag: ui8`, `data` of any type).
}], ReadAndWritePorts>;

def TelemetryServiceDeclOp : RYL_StdServiceOp<"telemetry", "telemetry", [{
    - `report`: `get` to the client (`i0`), `data` from it, of any type.
}]>;

//===----------------------------------------------------------------------===//
// Requests
//===----------------------------------------------------------------------===//

def RequestConnectionOp : RYL_Op<"service.req", [
    HasAppID, DeclareOpInterfaceMethods<SymbolUserOpInterface>]> {
  let summary = "Asks for a connection to a service port";
  let description = [{
    The bundle must have the port's channels, in any order, with their
    directions and with types that the port accepts.

    ```mlir
    %bundle = ryl.service.req <@HostComms::@Recv>(#ryl.appid<"client">)
        : !ryl.bundle<[!ryl.channel<i8> to "recv"]>
    ```
  }];
  let arguments = (ins VEK_NonEmptyInnerRefAttr:$servicePort, AppIDAttr:$appID);
  let results = (outs ChannelBundleType:$toClient);
  let assemblyFormat = [{
    $servicePort `(` qualified($appID) `)` attr-dict
    `:` qualified(type($toClient))
  }];
}

def ServiceImplementConnReqOp : RYL_Op<"service.impl_req.req", [
    DeclareOpInterfaceMethods<SymbolUserOpInterface>]> {
  let summary = "A request on its way to a service instance";
  let description = [{
    What ryl-connect-services makes of a `ryl.service.req`. The path leads from
    the present module down to the client.

    ```mlir
    %bundle = ryl.service.impl_req.req <@HostComms::@Recv>(
        [#ryl.appid<"core">, #ryl.appid<"client">])
        : !ryl.bundle<[!ryl.channel<i8> to "recv"]>
    ```
  }];
  let arguments = (ins VEK_NonEmptyInnerRefAttr:$servicePort,
                       AppIDArrayAttr:$relativeAppIDPath);
  let results = (outs ChannelBundleType:$toClient);
  let assemblyFormat = [{
    $servicePort `(` $relativeAppIDPath `)` attr-dict
    `:` qualified(type($toClient))
  }];
}

//===----------------------------------------------------------------------===//
// Instances
//===----------------------------------------------------------------------===//

def ServiceInstanceOp : RYL_Op<"service.instance", [HasAppID]> {
  let summary = "Asks for a service to be implemented here";
  let description = [{
    Serves the requests for its declaration that come from this module or from
    below it. Without `svc` it serves those that no other instance of the module
    takes. `impl as` names the generator, which gets the operands and `opts`.

    ```mlir
    ryl.service.instance #ryl.appid<"host"> svc @HostComms
        impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
    ```
  }];
  let arguments = (ins
    AppIDAttr:$appID,
    OptionalAttr<NonEmptyFlatSymbolRefAttr>:$service_symbol,
    StrAttr:$impl_type,
    OptionalAttr<DictionaryAttr>:$impl_opts,
    Variadic<AnyNonToken>:$inputs);
  let results = (outs Variadic<AnyNonToken>:$outputs);
  let assemblyFormat = [{
    qualified($appID) (`svc` $service_symbol^)? `impl` `as` $impl_type
    (`opts` $impl_opts^)? `(` $inputs `)` attr-dict
    `:` functional-type($inputs, $outputs)
  }];
}

def ServiceImplementReqOp
    : RYL_Op<"service.impl_req", [NoTerminator, HasAppID]> {
  let summary = "A service instance with the requests that reached it";
  let description = [{
    What ryl-connect-services hands to a generator. The results are those of the
    instance, then one bundle for each request in the region.

    ```mlir
    %bundle = ryl.service.impl_req #ryl.appid<"host"> svc @HostComms
        impl as "pcie"(%clk) : (!plim.clock) -> !Recv {
      %0 = ryl.service.impl_req.req <@HostComms::@Recv>([#ryl.appid<"client">])
          : !Recv
    }
    ```
  }];
  let arguments = (ins
    AppIDAttr:$appID,
    OptionalAttr<NonEmptyFlatSymbolRefAttr>:$service_symbol,
    StrAttr:$impl_type,
    OptionalAttr<StrAttr>:$stdService,
    OptionalAttr<DictionaryAttr>:$impl_opts,
    Variadic<AnyNonToken>:$inputs);
  let results = (outs Variadic<AnyNonToken>:$outputs);
  let regions = (region SizedRegion<1>:$portReqs);
  let assemblyFormat = [{
    qualified($appID) (`svc` $service_symbol^)? `impl` `as` $impl_type
    (`std` $stdService^)? (`opts` $impl_opts^)? `(` $inputs `)` attr-dict
    `:` functional-type($inputs, $outputs) custom<PortReqs>($portReqs)
  }];
  let extraClassDeclaration = [{
    /// Returns the requests in the region, in order.
    SmallVector<ServiceImplementConnReqOp> getRequests();
  }];
}

#endif // RYL_SERVICEOPS_TD
