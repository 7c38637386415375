//===- BuildManifest.cpp - Writing the system manifest --------------------===//

#include "ManifestEncoder.h"
#include "ryl/Passes.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/Compression.h"

#include <set>

namespace korvo::ryl {
#define GEN_PASS_DEF_RYLBUILDMANIFEST
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// The document
//===----------------------------------------------------------------------===//

namespace {
/// Writes one manifest. The sections come in the order in which they depend on
/// each other: each lists only what the earlier ones have mentioned.
class ManifestWriter {
public:
  ManifestWriter(raw_ostream &os, ModuleOp design,
                 const vek::VEKSymbolCache &symCache)
      : out(os, /*IndentSize=*/2), encoder(out, design, symCache),
        design(design) {}

  void emitDocument(AppIDHierRootOp root);

private:
  void emitLevel(FlatSymbolRefAttr module, Block &block);
  void emitNode(AppIDHierNodeOp node);
  void emitBlock(Block &block, StringRef manifestClass);
  void emitDeclaration(ServiceDeclOpInterface decl, FlatSymbolRefAttr symbol);
  void emitDeclarations();
  void emitModules(FlatSymbolRefAttr topModule);

  // Members are initialised in declaration order, so this stream must stay ahead of the encoder,
  // whose constructor receives it. The constructor reads `design` from its parameter, so that
  // member can come last.
  llvm::json::OStream out;
  ryl::detail::ManifestEncoder encoder;
  ModuleOp design;
};
} // namespace

// Turns the interface's output parameter into a return value, so that callers can loop over the
// details directly.
static SmallVector<NamedAttribute, 8> getDetails(IsManifestData record) {
  SmallVector<NamedAttribute, 8> details;
  record.getDetails(details);
  return details;
}

void ManifestWriter::emitDocument(AppIDHierRootOp root) {
  FlatSymbolRefAttr topModule = root.getTopModuleRefAttr();
  out.object([&] {
    out.attribute("apiVersion", 0);
    out.attributeObject("design",
                        [&] { emitLevel(topModule, *root.getBody()); });
    out.attributeArray("serviceDeclarations", [&] { emitDeclarations(); });
    out.attributeArray("modules", [&] { emitModules(topModule); });
    // This stays last because writing the declarations' ports still calls `useType`, and a type
    // first used there has to be known before the types are listed.
    out.attributeArray("types", [&] { encoder.describeUsedTypes(); });
  });
}

/// Writes the members that the root and the nodes have in common.
void ManifestWriter::emitLevel(FlatSymbolRefAttr module, Block &block) {
  encoder.member("instanceOf", module);

  // The set drops duplicates and sorts by text, so the order of the keys does not depend on the
  // order of the records. Three records with the classes "b", "a" and "b" give one array "as" and
  // then one array "bs".
  std::set<StringRef> classes;
  for (auto record : block.getOps<IsManifestData>())
    classes.insert(record.getManifestClass());
  for (StringRef manifestClass : classes)
    out.attributeArray(manifestClass.str() + "s",
                       [&] { emitBlock(block, manifestClass); });

  // The array is written even when there are no child nodes, so a leaf has an empty "children".
  // The recursion runs from here through `emitNode` and back into `emitLevel`, one JSON level per
  // nested node.
  out.attributeArray("children", [&] {
    for (auto child : block.getOps<AppIDHierNodeOp>())
      emitNode(child);
  });
}

void ManifestWriter::emitNode(AppIDHierNodeOp node) {
  out.object([&] {
    encoder.member("appID", node.getAppID());
    emitLevel(node.getModuleRefAttr(), *node.getBody());
  });
}

// Scans the whole block once for each class, which keeps records of the same class in block order
// within their array.
void ManifestWriter::emitBlock(Block &block, StringRef manifestClass) {
  for (auto record : block.getOps<IsManifestData>())
    if (record.getManifestClass() == manifestClass)
      out.object([&] {
        for (NamedAttribute detail : getDetails(record))
          encoder.member(detail.getName(), detail.getValue());
      });
}

void ManifestWriter::emitDeclarations() {
  for (auto decl : design.getOps<ServiceDeclOpInterface>()) {
    FlatSymbolRefAttr symbol = SymbolRefAttr::get(decl);
    if (encoder.mentions(symbol))
      out.object([&] { emitDeclaration(decl, symbol); });
  }
}

void ManifestWriter::emitDeclaration(ServiceDeclOpInterface decl,
                                     FlatSymbolRefAttr symbol) {
  encoder.member("symbol", symbol);
  // A declaration without a type name gets no "serviceName" key at all, rather than an empty or
  // null one.
  if (std::optional<StringRef> name = decl.getTypeName())
    out.attribute("serviceName", *name);

  SmallVector<ServicePortInfo> ports;
  decl.getPortList(ports);
  out.attributeArray("ports", [&] {
    for (const ServicePortInfo &info : ports)
      out.object([&] {
        encoder.member("name", info.port.getName());
        out.attribute("typeID", encoder.useType(info.type));
      });
  });
}

void ManifestWriter::emitModules(FlatSymbolRefAttr topModule) {
  llvm::MapVector<SymbolRefAttr, SmallVector<IsManifestData, 2>> modules;
  // Entered first and without records, so the top module leads the list and appears even if no
  // record refers to it. The map keeps insertion order, so the others follow in the order of their
  // first record in the design.
  modules.try_emplace(topModule);
  for (auto record : design.getOps<IsManifestData>())
    if (FlatSymbolRefAttr symbol = record.getSymbolRefAttr();
        symbol && encoder.mentions(symbol))
      modules[symbol].push_back(record);

  // The selection above is complete before anything is written here, so a symbol that first turns
  // up in the details below does not add a module to the list.
  for (auto &module : modules)
    out.object([&] {
      encoder.member("symbol", module.first);
      for (IsManifestData record : module.second)
        out.attributeObject(record.getManifestClass(), [&] {
          // The symbol is already written once for the whole module, so it is not repeated in each
          // record.
          for (NamedAttribute detail : getDetails(record))
            if (detail.getName() != "symbolRef")
              encoder.member(detail.getName(), detail.getValue());
        });
    });
}

//===----------------------------------------------------------------------===//
// The pass
//===----------------------------------------------------------------------===//

namespace {
// The constructors come from the generated base, as does the option `top`, which names the module
// to describe.
struct RYLBuildManifestPass
    : ryl::impl::RYLBuildManifestBase<RYLBuildManifestPass> {
  using Base::Base;

  void runOnOperation() override;

private:
  AppIDHierRootOp findRoot();
  void writeFile(StringRef path, StringRef description, const Twine &contents);
  void compressInto(Block &body, StringRef document);
};
} // namespace

void RYLBuildManifestPass::runOnOperation() {
  // Without a hierarchy for `top` the pass succeeds, writes no files and leaves the IR untouched.
  AppIDHierRootOp root = findRoot();
  if (!root)
    return markAllAnalysesPreserved();

  vek::VEKSymbolCache symCache;
  symCache.addDefinitions(getOperation());
  symCache.freeze();
  // Handles both a symbol without a definition, where the lookup gives null, and one that defines
  // something other than a module. The body is required because the compressed manifest is
  // inserted into it.
  auto module = dyn_cast_if_present<vek::VEKModuleLike>(
      symCache.getDefinition(root.getTopModuleRefAttr().getAttr()));
  if (!module || !module.getBodyBlock()) {
    getOperation().emitError("the manifest needs a top module with a body, "
                             "which '")
        << top << "' is not";
    return signalPassFailure();
  }

  std::string document;
  llvm::raw_string_ostream os(document);
  ManifestWriter(os, getOperation(), symCache).emitDocument(root);
  // The newline goes only into this file. The compressed copy is made from `document` itself, so
  // unpacking it gives one byte less than this file holds. A failed write does not return from
  // here, so the compression below still runs.
  writeFile("ryl_system_manifest.json", "file", Twine(document) + "\n");

  // Checked first because LLVM's `compress` must not be called in a build without zlib. In that
  // case the plain file is the only result: the pass warns but does not fail, and the module gets
  // no manifest operation.
  if (llvm::compression::zlib::isAvailable())
    compressInto(*module.getBodyBlock(), document);
  else
    getOperation().emitWarning(
        "zlib not available but required for manifest support");
}

/// Returns the last hierarchy of the top module, or null.
AppIDHierRootOp RYLBuildManifestPass::findRoot() {
  AppIDHierRootOp last;
  for (auto root : getOperation().getOps<AppIDHierRootOp>())
    if (root.getTopModuleRef() == top)
      last = root;
  return last;
}

/// Writes a file. An error fails the pass but does not stop it.
void RYLBuildManifestPass::writeFile(StringRef path, StringRef description,
                                     const Twine &contents) {
  std::error_code error;
  // Opening replaces an existing file of that name. The paths passed in are relative, so files
  // land in the working directory of the process.
  llvm::raw_fd_ostream file(path, error);
  if (error) {
    getOperation().emitError("Failed to open ")
        << description << " for writing: " << error.message();
    return signalPassFailure();
  }

  file << contents;
  // Closing flushes the buffer, so the check below also sees errors that only occur when the last
  // bytes are written, such as a full disk.
  file.close();
  if (file.has_error()) {
    getOperation().emitError("Failed to write ")
        << description << ": " << file.error().message();
    // The stream would end the process over an error that it still holds.
    file.clear_error();
    signalPassFailure();
  }
}

/// Writes the compressed file and puts the same bytes at the end of `body`.
void RYLBuildManifestPass::compressInto(Block &body, StringRef document) {
  SmallVector<uint8_t, 10240> bytes;
  llvm::compression::zlib::compress(
      llvm::arrayRefFromStringRef(document), bytes,
      llvm::compression::zlib::BestSizeCompression);
  writeFile("ryl_system_manifest.json.zlib", "compressed file",
            llvm::toStringRef(bytes));

  // The operation goes at the end of the block, but before a terminator if there is one, since a
  // terminator must remain last. The test for an empty block comes first because `back()` needs an
  // operation to return.
  auto builder = OpBuilder::atBlockEnd(&body);
  if (!body.empty() && body.back().hasTrait<OpTrait::IsTerminator>())
    builder.setInsertionPoint(&body.back());
  CompressedManifestOp::create(builder, builder.getUnknownLoc(),
                               ryl::BlobAttr::get(&getContext(), bytes));
}

std::unique_ptr<Pass> ryl::createRYLBuildManifestPass() {
  return std::make_unique<RYLBuildManifestPass>();
}

std::unique_ptr<Pass>
ryl::createRYLBuildManifestPass(const RYLBuildManifestOptions &options) {
  // The options reach the base through the inherited constructors.
  return std::make_unique<RYLBuildManifestPass>(options);
}
