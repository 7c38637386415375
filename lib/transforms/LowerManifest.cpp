//===- LowerManifest.cpp - The compressed manifest as hardware ------------===//

#include "PassSupport.h"
#include "VEKPatterns.h"
#include "korvo/gald/Ops.h"
#include "llvm/ADT/MapVector.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

static constexpr StringLiteral romName = "__RYL_Manifest_ROM";
static constexpr StringLiteral sinkModuleName = "Cosim_Manifest";
static constexpr StringLiteral holderModuleName = "__RYLManifest";
static constexpr unsigned romAddressWidth = 29;

/// Returns the words of the ROM: the number of bytes, then the bytes, eight to
/// a word with the first in the lowest bits.
static SmallVector<int64_t> getRomWords(ArrayRef<uint8_t> bytes) {
  SmallVector<int64_t> words(1 + llvm::divideCeil(bytes.size(), 8));
  words.front() = bytes.size();
  for (auto [i, byte] : llvm::enumerate(bytes))
    words[1 + i / 8] |= uint64_t(byte) << (i % 8 * 8);
  return words;
}

/// Returns the ports of the ROM: a clock, a word address and the word.
static SmallVector<vek::PortInfo> getRomPorts(Builder &builder) {
  return {vek::inputPort(builder.getStringAttr("clk"),
                         builder.getType<plim::ClockType>()),
          vek::inputPort(builder.getStringAttr("address"),
                         builder.getIntegerType(romAddressWidth)),
          vek::outputPort(builder.getStringAttr("data"), builder.getI64Type())};
}

static InFlightDiagnostic emitNameTaken(Operation *symbol, StringRef name) {
  return symbol->emitOpError()
         << "takes the name '" << name << "', which the manifest needs";
}

/// Declares a `Variable` that always holds the array `elements`.
template <typename Variable>
static Value createTable(ImplicitLocOpBuilder &builder, Type type,
                         ArrayAttr elements) {
  Value contents = vek::AggregateConstantOp::create(builder, type, elements);
  Value table = Variable::create(builder, type);
  zov::AssignOp::create(builder, table, contents);
  return table;
}

namespace {
/// Lowers the manifest to a ROM that answers two clock edges after it is asked:
///
///   address -> [low bits] -> [register] -> [words] -> [register] -> data
struct ManifestRomLowering : OpConversionPattern<CompressedManifestOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(CompressedManifestOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    if (failed(createRomModule(op, rewriter)))
      return failure();
    rewriter.eraseOp(op);
    return success();
  }

  static LogicalResult createRomModule(CompressedManifestOp op,
                                       ConversionPatternRewriter &rewriter);
};

/// Builds the ROM, and also hands the bytes to the cosimulation:
///
///   instance of __RYLManifest { bytes -> instance of Cosim_Manifest }
struct CosimManifestLowering : OpConversionPattern<CompressedManifestOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(CompressedManifestOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override;
};
} // namespace

LogicalResult
ManifestRomLowering::createRomModule(CompressedManifestOp op,
                                     ConversionPatternRewriter &rewriter) {
  ImplicitLocOpBuilder builder(op.getLoc(), rewriter);
  Type word = builder.getI64Type();
  SmallVector<vek::PortInfo> ports = getRomPorts(builder);

  // A design that reads the ROM declares it, and the real one takes its place
  // under the instances that the design made for the declaration. The checks
  // before the conversion leave one manifest in each module, so the only
  // symbol of the name here is that declaration, as the design wrote it: no
  // other manifest has built a ROM, or erased the declaration, which the
  // conversion would still show until it ends.
  auto top = op->getParentOfType<ModuleOp>();
  if (Operation *declared = top.lookupSymbol(romName)) {
    assert(isa<vek::VEKModuleExternOp>(declared) && "checked before");
    rewriter.eraseOp(declared);
  }

  builder.setInsertionPointToStart(top.getBody());
  Block *body =
      vek::VEKModuleOp::create(builder, builder.getStringAttr(romName), ports)
          .getBody();
  Value clk = body->getArgument(0), address = body->getArgument(1);

  builder.setInsertionPointToStart(body);
  SmallVector<int64_t> words =
      getRomWords(op.getCompressedManifest().getData());
  Value rom = createTable<zov::RegOp>(
      builder, vek::UnpackedArrayType::get(word, words.size()),
      builder.getI64ArrayAttr(words));
  Type indexType = builder.getIntegerType(llvm::Log2_64_Ceil(words.size()));
  Value index = gald::ExtractOp::create(builder, indexType, address, 0);
  index = plim::CompRegOp::create(builder, index, clk);
  Value slot = zov::ArrayIndexInOutOp::create(builder, rom, index);
  Value data = zov::ReadInOutOp::create(builder, slot);
  data = plim::CompRegOp::create(builder, data, clk);

  Operation *output = body->getTerminator();
  rewriter.modifyOpInPlace(output, [&] { output->setOperands(data); });
  return success();
}

static ArrayAttr getByteArrayAttr(Builder &builder, ArrayRef<uint8_t> bytes) {
  std::array<Attribute, 256> attrs;
  for (auto [value, attr] : llvm::enumerate(attrs))
    attr = builder.getIntegerAttr(builder.getI8Type(), APInt(8, value));
  return builder.getArrayAttr(
      llvm::map_to_vector(bytes, [&](uint8_t byte) { return attrs[byte]; }));
}

LogicalResult CosimManifestLowering::matchAndRewrite(
    CompressedManifestOp op, OpAdaptor,
    ConversionPatternRewriter &rewriter) const {
  ArrayRef<uint8_t> bytes = op.getCompressedManifest().getData();
  auto top = op->getParentOfType<ModuleOp>();
  StringAttr sinkName = rewriter.getStringAttr(sinkModuleName);
  StringAttr holderName = rewriter.getStringAttr(holderModuleName);
  if (failed(ManifestRomLowering::createRomModule(op, rewriter)))
    return failure();

  ImplicitLocOpBuilder builder(op.getLoc(), rewriter);
  builder.setInsertionPointToEnd(top.getBody());
  constexpr StringLiteral sizeName = "COMPRESSED_MANIFEST_SIZE";
  auto size = vek::ParamDeclAttr::get(sizeName, builder.getI32Type());
  Type byte = builder.getI8Type();
  vek::PortInfo port = vek::inputPort(
      builder.getStringAttr("compressed_manifest"),
      builder.getType<vek::ArrayType>(byte, vek::ParamDeclRefAttr::get(size)));
  auto sink = vek::VEKModuleExternOp::create(builder, sinkName, port, sinkName,
                                             builder.getArrayAttr({size}));
  auto holder =
      vek::VEKModuleOp::create(builder, holderName, ArrayRef<vek::PortInfo>());

  builder.setInsertionPointToStart(holder.getBody());
  Value table = createTable<zov::LogicOp>(
      builder, vek::ArrayType::get(byte, bytes.size()),
      getByteArrayAttr(builder, bytes));
  Value contents = zov::ReadInOutOp::create(builder, table);
  StringAttr instanceName = builder.getStringAttr("__manifest");
  vek::InstanceOp::create(
      builder, sink, instanceName, contents,
      builder.getArrayAttr({vek::ParamDeclAttr::get(
          sizeName, builder.getI32IntegerAttr(bytes.size()))}));

  builder.setInsertionPoint(op);
  vek::InstanceOp::create(builder, holder, instanceName, ValueRange());
  rewriter.eraseOp(op);
  return success();
}

//===----------------------------------------------------------------------===//
// Checks of the design as written
//===----------------------------------------------------------------------===//

/// Refuses a manifest after the first in the same module: each would build
/// the ROM, under the one name that the design's readers know it by.
static void emitSecondManifest(CompressedManifestOp second,
                               CompressedManifestOp first) {
  InFlightDiagnostic diag = emitError(ryl::detail::getReportLoc(second));
  if (isa<UnknownLoc>(second->getLoc()))
    diag << "a '" << second->getName()
         << "' op in this operation, without a location of its own, ";
  else
    diag << "'" << second->getName() << "' op ";
  diag << "is a second manifest in the design, which has room for one "
          "manifest ROM";
  Diagnostic &note = diag.attachNote(ryl::detail::getReportLoc(first));
  if (!isa<UnknownLoc>(first->getLoc()))
    note << "the first manifest is here";
  else
    note << "the first manifest, without a location of its own, is inside "
            "this operation";
}

/// Checks what the lowering of the first manifest of `top` needs of the
/// design: the names that it builds under, and room for its bytes.
static LogicalResult checkManifest(CompressedManifestOp op, ModuleOp top,
                                   bool cosim) {
  uint64_t size = op.getCompressedManifest().getData().size();
  if (1 + llvm::divideCeil(size, 8) > (uint64_t(1) << romAddressWidth))
    return op.emitOpError("is too large for the manifest ROM");
  if (cosim && size > INT32_MAX)
    return op.emitOpError("is too large for the cosimulation manifest module");

  if (Operation *existing = top.lookupSymbol(romName)) {
    auto declared = dyn_cast<vek::VEKModuleExternOp>(existing);
    if (!declared)
      return emitNameTaken(existing, romName);
    Builder builder(op.getContext());
    auto romType = vek::ModuleType::get(
        op.getContext(),
        llvm::map_to_vector(getRomPorts(builder), [](vek::PortInfo port) {
          return vek::ModulePort(port);
        }));
    if (declared.getModuleType() != romType)
      return declared.emitOpError()
             << "must have the ports of the manifest ROM, which takes its "
                "place: "
             << romType;
  }
  if (cosim)
    for (StringRef name : {sinkModuleName, holderModuleName})
      if (Operation *existing = top.lookupSymbol(name))
        return emitNameTaken(existing, name);
  return success();
}

LogicalResult ryl::detail::verifyManifests(ModuleOp design,
                                           StringRef platform) {
  if (platform != "fpga" && platform != "cosim")
    return success();

  // The first manifest of each module, in the order of the design as written.
  llvm::MapVector<Operation *, CompressedManifestOp> firsts;
  bool valid = true;
  design->walk<WalkOrder::PreOrder>([&](CompressedManifestOp op) {
    auto [first, isFirst] =
        firsts.try_emplace(op->getParentOfType<ModuleOp>(), op);
    if (!isFirst) {
      emitSecondManifest(op, first->second);
      valid = false;
    }
  });
  for (auto [top, op] : firsts)
    if (failed(checkManifest(op, cast<ModuleOp>(top), platform == "cosim")))
      valid = false;
  return success(valid);
}

//===----------------------------------------------------------------------===//
// Patterns
//===----------------------------------------------------------------------===//

void ryl::detail::populateManifestPatterns(RewritePatternSet &patterns,
                                           StringRef platform) {
  if (platform == "fpga")
    patterns.add<ManifestRomLowering>(patterns.getContext());
  else if (platform == "cosim")
    patterns.add<CosimManifestLowering>(patterns.getContext());
  else
    patterns.add<RemoveOpLowering<CompressedManifestOp>>(patterns.getContext());
}
