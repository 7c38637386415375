//===- Interfaces.td - Interfaces of the ryl dialect -------*- tablegen -*-===//

#ifndef RYL_INTERFACES_TD
#define RYL_INTERFACES_TD

include "mlir/IR/OpBase.td"

class RYL_OpInterface<string name> : OpInterface<name> {
  let cppNamespace = "::korvo::ryl";
}

def ChannelOpInterface : RYL_OpInterface<"ChannelOpInterface"> {
  let description = "An operation that works on one channel.";
  let methods = [
    InterfaceMethod<"Returns the type of the channel.",
      "::korvo::ryl::ChannelType", "channelType">,
    InterfaceMethod<"Returns the type that the channel carries.",
      "::mlir::Type", "innerType", (ins), [{}],
      [{ return $_op.channelType().getInner(); }]>,
  ];
}

def HasAppID : RYL_OpInterface<"HasAppID"> {
  let description = "An operation that has an AppID of its own.";
  let methods = [
    InterfaceMethod<"Returns the AppID.",
      "::korvo::ryl::AppIDAttr", "getAppID">,
  ];
}

def IsManifestData : RYL_OpInterface<"IsManifestData"> {
  let description = [{
    A record: it describes a part of the system for the manifest and has no
    effect on the hardware.
  }];
  let methods = [
    InterfaceMethod<"Returns the name of the list that the record belongs in.",
      "::llvm::StringRef", "getManifestClass">,
    InterfaceMethod<"Returns the symbol that the record describes, or null.",
      "::mlir::FlatSymbolRefAttr", "getSymbolRefAttr", (ins), [{}],
      [{ return {}; }]>,
    InterfaceMethod<"Appends the details; by default, all attributes.",
      "void", "getDetails",
      (ins "::llvm::SmallVectorImpl<::mlir::NamedAttribute> &":$results), [{}],
      [{ ::llvm::append_range(results, $_op->getAttrDictionary()); }]>,
    InterfaceMethod<"Returns the details. Of a repeated name the first stays.",
      "::mlir::DictionaryAttr", "getDetailsAsDict", (ins), [{}], [{
        ::llvm::SmallVector<::mlir::NamedAttribute, 8> details;
        $_op.getDetails(details);
        return ::korvo::ryl::detail::toDictionary($_op.getContext(), details);
      }]>,
  ];
}

def ServiceDeclOpInterface : RYL_OpInterface<"ServiceDeclOpInterface"> {
  let description = "The declaration of a service.";
  let methods = [
    InterfaceMethod<"Appends the ports, in order.",
      "void", "getPortList",
      (ins "::llvm::SmallVectorImpl<::korvo::ryl::ServicePortInfo> &":$ports)>,
    InterfaceMethod<"Returns the name of the standard service, if it is one.",
      "std::optional<::llvm::StringRef>", "getTypeName", (ins), [{}],
      [{ return std::nullopt; }]>,
    InterfaceMethod<"Returns the first port called `name`, or fails silently.",
      "::llvm::FailureOr<::korvo::ryl::ServicePortInfo>", "getPortInfo",
      (ins "::mlir::StringAttr":$name), [{}], [{
        ::llvm::SmallVector<::korvo::ryl::ServicePortInfo, 3> ports;
        $_op.getPortList(ports);
        for (const auto &info : ports)
          if (info.port.getName() == name)
            return info;
        return ::llvm::failure();
      }]>,
  ];
}

def OperatesOnRYLTypes : NativeOpTrait<"OperatesOnRYLTypes"> {
  let cppNamespace = "::korvo::ryl";
}

#endif // RYL_INTERFACES_TD
