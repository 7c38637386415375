//===- ManifestOps.td - What the manifest is made from -----*- tablegen -*-===//

#ifndef RYL_MANIFESTOPS_TD
#define RYL_MANIFESTOPS_TD

include "korvo/support/Constraints.td"
include "korvo/vek/Attributes.td"
include "ryl/Attributes.td"
include "ryl/Interfaces.td"
include "ryl/Types.td"

/// A record that says for itself what its details are.
defvar HasDetails = DeclareOpInterfaceMethods<IsManifestData, ["getDetails"]>;

class RYL_ManifestOp<string mnemonic, list<Trait> traits = []>
    : RYL_Op<"manifest." # mnemonic, traits>;

//===----------------------------------------------------------------------===//
// The AppID hierarchy
//===----------------------------------------------------------------------===//

def AppIDHierRootOp : RYL_ManifestOp<"hier_root", [
    HasParent<"::mlir::ModuleOp">, NoTerminator, SingleBlock]> {
  let summary = "The root of an AppID hierarchy";
  let description = [{
    Holds the records of the top module and a node for each instance with an
    AppID directly below it.

    ```mlir
    ryl.manifest.hier_root @Top {
      ryl.manifest.hier_node #ryl.appid<"worker"[1]> mod @Worker {}
    }
    ```
  }];
  let arguments = (ins NonEmptyFlatSymbolRefAttr:$topModuleRef);
  let regions = (region SizedRegion<1>:$children);
  let assemblyFormat = "$topModuleRef attr-dict-with-keyword $children";
  let hasRegionVerifier = 1;
}

def AppIDHierNodeOp : RYL_ManifestOp<"hier_node", [
    ParentOneOf<["AppIDHierRootOp", "AppIDHierNodeOp"]>, NoTerminator,
    SingleBlock]> {
  let summary = "An instance in an AppID hierarchy";
  let description = [{
    Holds the records of the instance and the nodes below it.

    ```mlir
    ryl.manifest.hier_node #ryl.appid<"worker"[1]> mod @Worker {}
    ```
  }];
  let arguments = (ins AppIDAttr:$appID, NonEmptyFlatSymbolRefAttr:$moduleRef);
  let regions = (region SizedRegion<1>:$children);
  let assemblyFormat = [{
    qualified($appID) `mod` $moduleRef attr-dict-with-keyword $children
  }];
  let hasRegionVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Records
//===----------------------------------------------------------------------===//

def ServiceImplRecordOp
    : RYL_ManifestOp<"service_impl", [NoTerminator, HasDetails, HasAppID]> {
  let summary = "Records how a service instance was implemented";
  let description = [{
    The generator may mark the implementation as an engine, add details of its
    own, and put a `ryl.manifest.impl_conn` for each client into the region.

    ```mlir
    ryl.manifest.service_impl #ryl.appid<"cosim"> svc @HostComms
        by "cosim" engine with {}
    ```
  }];
  let arguments = (ins
    AppIDAttr:$appID,
    UnitAttr:$isEngine,
    OptionalAttr<NonEmptyFlatSymbolRefAttr>:$service,
    OptionalAttr<StrAttr>:$stdService,
    StrAttr:$serviceImplName,
    DictionaryAttr:$implDetails);
  let regions = (region SizedRegion<1>:$reqDetails);
  let hasRegionVerifier = 1;
  let assemblyFormat = [{
    qualified($appID) (`svc` $service^)? (`std` $stdService^)?
    `by` $serviceImplName (`engine` $isEngine^)? `with` $implDetails
    attr-dict-with-keyword custom<ServiceImplRecordReqDetails>($reqDetails)
  }];
}

def ServiceImplClientRecordOp : RYL_ManifestOp<"impl_conn", [
    HasParent<"ServiceImplRecordOp">, HasDetails]> {
  let summary = "Records one client of a service implementation";
  let description = [{
    The path leads from the implementation down to the client.

    ```mlir
    ryl.manifest.impl_conn [#ryl.appid<"client">]
        req <@HostComms::@Send>(!ryl.bundle<[!ryl.channel<i8> to "send"]>)
        channels {send = {name = "client.send", type = "cosim"}}
    ```
  }];
  let arguments = (ins
    AppIDArrayAttr:$relAppIDPath,
    VEK_NonEmptyInnerRefAttr:$servicePort,
    TypeAttrOf<ChannelBundleType>:$typeID,
    OptionalAttr<DictionaryAttr>:$channelAssignments,
    OptionalAttr<DictionaryAttr>:$implDetails);
  let assemblyFormat = [{
    $relAppIDPath `req` $servicePort `(` $typeID `)`
    (`channels` $channelAssignments^)? (`with` $implDetails^)? attr-dict
  }];
}

def ServiceRequestRecordOp : RYL_ManifestOp<"req", [
    HasDetails, DeclareOpInterfaceMethods<HasAppID>]> {
  let summary = "Records a service request as the client made it";
  let description = [{
    ```mlir
    ryl.manifest.req #ryl.appid<"client">, <@HostComms::@Send>,
        !ryl.bundle<[!ryl.channel<i8> to "send"]>
    ```
  }];
  let arguments = (ins
    AppIDAttr:$requestor,
    VEK_NonEmptyInnerRefAttr:$servicePort,
    OptionalAttr<StrAttr>:$stdService,
    TypeAttrOf<ChannelBundleType>:$typeID);
  let assemblyFormat = [{
    qualified($requestor) `,` $servicePort (`std` $stdService^)? `,` $typeID
    attr-dict
  }];
}

def SymbolMetadataOp
    : RYL_ManifestOp<"sym", [DeclareOpInterfaceMethods<IsManifestData>]> {
  let summary = "Describes a module for the manifest";
  let description = [{
    Each clause is optional. Any further attribute is passed on as well.

    ```mlir
    ryl.manifest.sym @Top name "Top" repo "tools" commit "9c1e" version "1.2"
        summary "top level"
    ```
  }];
  let arguments = (ins
    NonEmptyFlatSymbolRefAttr:$symbolRef,
    OptionalAttr<StrAttr>:$name,
    OptionalAttr<StrAttr>:$repo,
    OptionalAttr<StrAttr>:$commitHash,
    OptionalAttr<StrAttr>:$version,
    OptionalAttr<StrAttr>:$summary);
  let assemblyFormat = [{
    $symbolRef (`name` $name^)? (`repo` $repo^)? (`commit` $commitHash^)?
    (`version` $version^)? (`summary` $summary^)? attr-dict
  }];
}

def SymbolConstantsOp : RYL_ManifestOp<"constants", [HasDetails]> {
  let summary = "Publishes constants of a module in the manifest";
  let description = [{
    ```mlir
    ryl.manifest.constants @Top {depth = 8 : i64, mode = "fast"}
    ```
  }];
  let arguments = (ins NonEmptyFlatSymbolRefAttr:$symbolRef,
                       DictionaryAttr:$constants);
  let assemblyFormat = "$symbolRef $constants attr-dict";
}

//===----------------------------------------------------------------------===//
// The finished manifest
//===----------------------------------------------------------------------===//

def CompressedManifestOp : RYL_ManifestOp<"compressed"> {
  let summary = "The manifest, compressed with zlib";
  let description = [{
    ryl-build-manifest puts it into the top module, and lower-ryl-to-vek turns
    it into hardware that the host can read.

    ```mlir
    ryl.manifest.compressed <"eNqrrgUAAXUA+Q==">
    ```
  }];
  let arguments = (ins BlobAttr:$compressedManifest);
  let assemblyFormat = "$compressedManifest attr-dict";
}

#endif // RYL_MANIFESTOPS_TD
