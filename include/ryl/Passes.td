//===- Passes.td - Passes of the ryl dialect ---------------*- tablegen -*-===//

#ifndef RYL_PASSES_TD
#define RYL_PASSES_TD

include "mlir/Pass/PassBase.td"

defvar Gald = "::korvo::gald::GaldDialect";
defvar Plim = "::korvo::plim::PlimDialect";
defvar VEK = "::korvo::vek::VEKDialect";
defvar ZOV = "::korvo::zov::ZOVDialect";

class RYL_ModulePass<string argument, string factory>
    : Pass<argument, "::mlir::ModuleOp"> {
  let constructor = "::korvo::ryl::" # factory # "()";
}

def TopOption : Option<"top", "top", "std::string", /*default=*/"",
                       "Root module of the instance hierarchy">;

//===----------------------------------------------------------------------===//
// Services and the manifest
//===----------------------------------------------------------------------===//

def VerifyRYLConnections : Pass<"verify-ryl-connections"> {
  let summary = "Verify that channels and bundles are only used once";
  let description = [{
    Every bundle that an operation gives must have exactly one use, and every
    such channel at most one besides its snoops. All offenders are reported.
  }];
  let constructor = "::korvo::ryl::createRYLVerifyConnectionsPass()";
}

def RYLConnectServices
    : RYL_ModulePass<"ryl-connect-services", "createRYLConnectServicesPass"> {
  let summary = "Connect up RYL service requests to service providers";
  let description = [{
    Carries each request up the hierarchy, through new input ports, to the
    nearest service instance that serves it, and has the instance built by the
    generator that it names. A request that meets no instance ends as an input
    of the uppermost module. An instance without a generator stays as a
    `ryl.service.impl_req`.
  }];
  let dependentDialects = [VEK, ZOV, Plim, Gald];
}

def RYLAppIDHier : RYL_ModulePass<"ryl-appid-hier", "createRYLAppIDHierPass"> {
  let summary = "Build an AppID based hierarchy rooted at top module 'top'";
  let description = [{
    Adds a tree with a node for each instance that has an AppID, and copies into
    each node the records of that instance.
  }];
  let options = [TopOption];
}

def RYLBuildManifest
    : RYL_ModulePass<"ryl-build-manifest", "createRYLBuildManifestPass"> {
  let summary = "Build a manifest of an RYL system";
  let description = [{
    Describes the AppID hierarchy of `top` in `ryl_system_manifest.json` and
    `ryl_system_manifest.json.zlib`, both in the working directory, and adds the
    compressed bytes to the top module. Without such a hierarchy it does
    nothing.
  }];
  let options = [TopOption];
  let dependentDialects = [VEK, ZOV];
}

def RYLCleanMetadata
    : RYL_ModulePass<"ryl-clean-metadata", "createRYLCleanMetadataPass"> {
  let summary = "Clean up RYL service metadata";
  let description = [{
    Erases the AppID hierarchies and the manifest records, and each service
    declaration that nothing left in the design names. A declaration that a
    remaining operation names stays, so that the design still verifies: that of
    a service instance for which no generator is registered, for one. The
    compressed manifest stays.
  }];
  let dependentDialects = [VEK];
}

//===----------------------------------------------------------------------===//
// Lowering to hardware
//===----------------------------------------------------------------------===//

def LowerRYLToPhysical
    : RYL_ModulePass<"lower-ryl-to-physical", "createRYLPhysicalLoweringPass"> {
  let summary = "Lower RYL abstract Ops to RYL physical ops.";
  let description = [{
    Turns buffers into chains of stages, FIFOs into `plim.fifo` with its
    handshake logic, and pure modules into `vek.module`.
  }];
  let dependentDialects = [VEK];
}

def LowerRYLBundles
    : RYL_ModulePass<"lower-ryl-bundles", "createRYLBundleLoweringPass"> {
  let summary = "Lower RYL bundles to channels.";
  let description = [{
    Replaces each bundle port `p` by one port `p_<name>` for each channel, and
    removes the packs and unpacks that then meet.
  }];
  let dependentDialects = [VEK];
}

def LowerRYLPorts
    : RYL_ModulePass<"lower-ryl-ports", "createRYLPortLoweringPass"> {
  let summary = "Lower RYL input and/or output ports.";
  let description = [{
    Replaces each port `p` that is a channel, or an array of channels, by a data
    port `p` and the handshake ports `p_valid` and `p_ready`, or `p_empty` and
    `p_rden`. String attributes of the module change the names:
    `ryl.portValidSuffix`, `ryl.portReadySuffix`, `ryl.portEmptySuffix` and
    `ryl.portRdenSuffix` replace those suffixes, and `ryl.portInSuffix` and
    `ryl.portOutSuffix` go at the end of each new input and output.

    The channel ports of an external module with the unit attribute `ryl.bundle`
    become modports of an interface instead. Such a port is refused if its data
    holds a channel or a bundle, which no signal of the interface could carry.

    An alias of a channel counts as the channel. A channel deeper than one array
    is refused. Any other port keeps its type, a struct that holds a channel or
    an array of bundles among them, and lower-ryl-to-vek then reports it.
  }];
  let dependentDialects = [Gald, ZOV];
}

def LowerRYLtoVEK : RYL_ModulePass<"lower-ryl-to-vek", "createRYLtoVEKPass"> {
  let summary = "Lower RYL to VEK where possible and ZOV elsewhere.";
  let description = [{
    Lowers stages, interface wraps, endpoints, null sources and snoops, joins
    each wrap with its unwrap, erases the declarations of channel types that
    nothing names any more, and fails if a ryl operation other than a window
    wrap or unwrap is left, or a channel: in a value, a port, a signal of an
    interface or a parameter.

    The option `platform` decides what becomes of the compressed manifest
    that ryl-build-manifest added:

    | `platform` | the compressed manifest becomes |
    |---|---|
    | `fpga` | the ROM module `__RYL_Manifest_ROM` |
    | `cosim` | the ROM module, and an instance of `__RYLManifest`, which gives the bytes to `Cosim_Manifest` |
    | anything else, the empty default too | nothing: it is erased without a warning |

    The names are matched exactly, so `FPGA` is one of the other values. The
    manifest files in the working directory are not affected.
  }];
  let options = [
    Option<"platform", "platform", "std::string", /*default=*/"",
           "Target this platform">
  ];
  let dependentDialects = [Gald, VEK];
}

def LowerRYLTypes
    : RYL_ModulePass<"lower-ryl-types", "createRYLTypeLoweringPass"> {
  let summary = "Lower RYL high level types.";
  let description = [{
    Replaces each window by its lowered type. A window inside a channel stays
    until the channel is gone, so run this pass after lower-ryl-to-vek if there
    are such channels.
  }];
  let dependentDialects = [VEK];
}

#endif // RYL_PASSES_TD
