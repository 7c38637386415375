//===- ChannelOps.cpp - Operations on channels ----------------------------===//

#include "Parsing.h"
#include "ryl/ChannelReaders.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// Shared checks
//===----------------------------------------------------------------------===//

static LogicalResult verifySignaling(Operation *op, ChannelType channel,
                                     ChannelSignaling expected) {
  // The message names the signaling that the operation expects, not the one it got. Valid-ready is
  // spelled out by hand; the others use their enum keyword.
  if (channel.getSignaling() == expected)
    return success();
  return op->emitOpError("only supports ")
         << (expected == ChannelSignaling::ValidReady
                 ? "valid-ready"
                 : stringifyChannelSignaling(expected))
         << " signaling";
}

static LogicalResult verifyCarries(Operation *op, ChannelType channel,
                                   Type data) {
  // The types must be identical. The looser matching that service ports allow through
  // checkInnerTypeMatch does not apply to operations on channels.
  if (channel.getInner() != data)
    return op->emitOpError("input and output types must match");
  return success();
}

/// Returns the type of the first operand, which inference may see before the
/// verifier has. Reports an error and returns null unless it is a `T`.
template <typename T>
static T getFirstOperandType(ValueRange operands, StringRef description,
                             std::optional<Location> loc) {
  // This test must come before front(), which needs a range that is not empty.
  if (operands.empty()) {
    (void)emitOptionalError(loc, "operand #0 is missing");
    return {};
  }
  // With `T` as plain Type, as WrapValidOnlyOp asks, the cast accepts any operand type, so only a
  // missing operand can fail there.
  auto type = dyn_cast<T>(operands.front().getType());
  if (!type)
    (void)emitOptionalError(loc, "operand #0 must be ", description,
                            ", but got ", operands.front().getType());
  return type;
}

/// Infers results that are the data of the first operand, a channel, with some
/// one-bit flags before and after it.
static LogicalResult inferDataAndFlags(ValueRange operands,
                                       std::optional<Location> loc,
                                       unsigned before, unsigned after,
                                       SmallVectorImpl<Type> &types) {
  // The helper has already reported the error when it returns null, so the caller only passes the
  // failure on.
  auto channel =
      getFirstOperandType<ChannelType>(operands, "an RYL channel", loc);
  if (!channel)
    return failure();
  Type flag = IntegerType::get(channel.getContext(), 1);
  // The order of the appends is the order of the results. For a channel of i8, before=2 and
  // after=0 give i1, i1, i8, while before=0 and after=1 give i8, i1.
  types.append(before, flag);
  types.push_back(channel.getInner());
  types.append(after, flag);
  return success();
}

//===----------------------------------------------------------------------===//
// Valid-ready wrap and unwrap
//===----------------------------------------------------------------------===//

/// Parses `%a, %b attr-dict : data-type (delay N)?`. A wrap takes the data and
/// gives the channel; an unwrap does the reverse.
static ParseResult parseValidReadyOp(OpAsmParser &parser, OperationState &state,
                                     bool isWrap) {
  // Taken before the operands are read, so that an error from resolving them points at the start
  // of the operand list.
  SMLoc loc = parser.getCurrentLocation();
  SmallVector<OpAsmParser::UnresolvedOperand, 2> operands;
  Type data;
  // Stays zero when the text has no `delay` clause, which is the case that printValidReadyOp
  // leaves out.
  uint64_t delay = 0;
  // The number is parsed only once the keyword has been seen, so leaving out the clause is no
  // error, but `delay` without a number is.
  if (parser.parseOperandList(operands, /*requiredOperandCount=*/2) ||
      parser.parseOptionalAttrDict(state.attributes) ||
      parser.parseColonType(data) ||
      (succeeded(parser.parseOptionalKeyword("delay")) &&
       parseUnsigned(parser, delay)))
    return failure();

  Type flag = parser.getBuilder().getI1Type();
  // The text gives only the data type, and the channel type is rebuilt around it. `%a, %b : i8
  // delay 2` yields a valid-ready channel of i8 with a data delay of 2.
  Type channel = ChannelType::get(parser.getContext(), data,
                                  ChannelSignaling::ValidReady, delay);
  // Both directions have two operands and two results, the second of each being a one-bit flag. A
  // wrap maps (data, i1) to (channel, i1), and an unwrap maps (channel, i1) to (data, i1).
  state.addTypes({isWrap ? channel : data, flag});
  return parser.resolveOperands(operands,
                                ArrayRef<Type>{isWrap ? data : channel, flag},
                                loc, state.operands);
}

static void printValidReadyOp(OpAsmPrinter &printer, Operation *op,
                              ChannelType channel) {
  // Prints the parts of the channel type that the parser cannot assume: the data type and a delay
  // other than zero. The signaling is not printed, so the text reads back correctly only for the
  // valid-ready channels that the verifiers demand.
  printer << ' ' << op->getOperands();
  printer.printOptionalAttrDict(op->getAttrs());
  printer << " : " << channel.getInner();
  if (channel.getDataDelay() != 0)
    printer << " delay " << channel.getDataDelay();
}

ParseResult WrapValidReadyOp::parse(OpAsmParser &parser,
                                    OperationState &state) {
  return parseValidReadyOp(parser, state, /*isWrap=*/true);
}

void WrapValidReadyOp::print(OpAsmPrinter &printer) {
  printValidReadyOp(printer, *this, channelType());
}

LogicalResult WrapValidReadyOp::verify() {
  // The checks stop at the first that fails, so one bad wrap gives one error. Signaling comes
  // first because the later checks take a valid-ready channel for granted.
  if (failed(verifySignaling(*this, channelType(),
                             ChannelSignaling::ValidReady)) ||
      failed(ChannelType::verifyChannel(getChanOutput())) ||
      failed(verifyCarries(*this, channelType(), getRawInput().getType())))
    return failure();
  // The module, pure module or record around the wrap counts the readers of
  // its channel, once for its whole body. Nothing counts a body that holds no
  // such operation, so there the direct rule alone holds.
  return success();
}

ParseResult UnwrapValidReadyOp::parse(OpAsmParser &parser,
                                      OperationState &state) {
  return parseValidReadyOp(parser, state, /*isWrap=*/false);
}

void UnwrapValidReadyOp::print(OpAsmPrinter &printer) {
  printValidReadyOp(printer, *this, channelType());
}

LogicalResult UnwrapValidReadyOp::verify() {
  // Unlike the wrap, this does not call verifyChannel, since an unwrap makes no channel. It only
  // checks the one that it takes.
  if (failed(
          verifySignaling(*this, channelType(), ChannelSignaling::ValidReady)))
    return failure();
  return verifyCarries(*this, channelType(), getRawOutput().getType());
}

//===----------------------------------------------------------------------===//
// FIFO and valid-only wrap and unwrap
//===----------------------------------------------------------------------===//

LogicalResult WrapFIFOOp::verify() {
  // The data type is compared only once the channel is known to be FIFO, so a channel of the wrong
  // signaling gets that error alone.
  if (failed(verifySignaling(*this, channelType(), ChannelSignaling::FIFO)))
    return failure();
  return verifyCarries(*this, channelType(), getData().getType());
}

LogicalResult UnwrapFIFOOp::inferReturnTypes(MLIRContext *,
                                             std::optional<Location> loc,
                                             Adaptor adaptor,
                                             SmallVectorImpl<Type> &types) {
  // The results are the channel's data and then one flag, so a FIFO channel of i8 gives i8, i1.
  return inferDataAndFlags(adaptor.getOperands(), loc, 0, /*after=*/1, types);
}

LogicalResult UnwrapFIFOOp::verify() {
  // The data type needs no comparison here, because inferReturnTypes derives the results from the
  // channel itself.
  return verifySignaling(*this, channelType(), ChannelSignaling::FIFO);
}

LogicalResult WrapValidOnlyOp::inferReturnTypes(MLIRContext *context,
                                                std::optional<Location> loc,
                                                Adaptor adaptor,
                                                SmallVectorImpl<Type> &types) {
  // Any type is accepted as data. The description passed here can never reach a message, because
  // the cast to Type does not fail.
  Type data = getFirstOperandType<Type>(adaptor.getOperands(), "data", loc);
  if (!data)
    return failure();
  // Signaling and delay are fixed here, so the operand's type alone decides the result: i8 gives a
  // valid-only channel of i8 with no data delay.
  types.push_back(ChannelType::get(context, data, ChannelSignaling::ValidOnly,
                                   /*dataDelay=*/0));
  return success();
}

LogicalResult
UnwrapValidOnlyOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                    Adaptor adaptor,
                                    SmallVectorImpl<Type> &types) {
  return inferDataAndFlags(adaptor.getOperands(), loc, 0, /*after=*/1, types);
}

LogicalResult UnwrapValidOnlyOp::verify() {
  return verifySignaling(*this, channelType(), ChannelSignaling::ValidOnly);
}

//===----------------------------------------------------------------------===//
// Interface wrap and unwrap
//===----------------------------------------------------------------------===//

/// Checks that `modport` belongs to an interface that can carry `channel`,
/// looking symbols up through `symbols`.
static LogicalResult checkZOVInterface(Operation *op, zov::ModportType modport,
                                       ChannelType channel,
                                       SymbolTableCollection &symbols) {
  // The search starts from the symbol table nearest to `op` and moves outwards, so the interface
  // may be declared in any enclosing table.
  auto decl = symbols.lookupNearestSymbolFrom<zov::InterfaceModportOp>(
      op, modport.getModport());
  if (!decl)
    return op->emitError("Could not find modport ")
           << modport.getModport() << " in symbol table.";

  // Signals are looked up in the parent of the modport, which is the interface, and not in the
  // modport itself.
  auto getSignal = [&](StringRef name) {
    return symbols.lookupSymbolIn<zov::InterfaceSignalOp>(
        decl->getParentOp(), StringAttr::get(op->getContext(), name));
  };
  zov::InterfaceSignalOp data = getSignal("data");
  // This must come before the type check below, which reads the type of `data` and would otherwise
  // follow a null operation. Only the presence of `valid` and `ready` is checked, not their types.
  if (!getSignal("valid") || !getSignal("ready") || !data)
    return op->emitOpError("Interface is not a valid RYL interface.");
  if (data.getType() != channel.getInner())
    return op->emitOpError("Operation specifies ")
           << channel << " but type inside doesn't match interface data type "
           << data.getType() << ".";
  return success();
}

LogicalResult ryl::verifyZOVInterface(Operation *op, zov::ModportType modport,
                                      ChannelType channel) {
  // For callers that have no symbol tables at hand. The collection lasts for this one call, so its
  // cached tables are not reused by the next, whereas the verifySymbolUses hooks share the
  // collection that MLIR passes in.
  SymbolTableCollection symbols;
  return checkZOVInterface(op, modport, channel, symbols);
}

LogicalResult
WrapZOVInterfaceOp::verifySymbolUses(SymbolTableCollection &symbols) {
  return checkZOVInterface(*this, getIface().getType(), channelType(), symbols);
}

LogicalResult
UnwrapZOVInterfaceOp::verifySymbolUses(SymbolTableCollection &symbols) {
  return checkZOVInterface(*this, getIface().getType(), channelType(), symbols);
}

//===----------------------------------------------------------------------===//
// Window wrap and unwrap
//===----------------------------------------------------------------------===//

LogicalResult WrapWindow::verify() {
  // A window is wrapped from its lowered form, so the frame must have exactly the type that
  // getLoweredType computes. UnwrapWindow infers that same type as its result, which keeps the two
  // operations inverse in their types.
  Type expected = getType().getLoweredType();
  if (getFrame().getType() != expected)
    return emitOpError("Expected input type is ") << expected;
  return success();
}

LogicalResult UnwrapWindow::inferReturnTypes(MLIRContext *,
                                             std::optional<Location> loc,
                                             Adaptor adaptor,
                                             SmallVectorImpl<Type> &types) {
  auto window = getFirstOperandType<WindowType>(adaptor.getOperands(),
                                                "a data window", loc);
  // Inference may run on operands that have not been verified, so a first operand that is not a
  // window ends here, with the error already reported.
  if (!window)
    return failure();
  types.push_back(window.getLoweredType());
  return success();
}

//===----------------------------------------------------------------------===//
// Bundle pack and unpack
//===----------------------------------------------------------------------===//

static LogicalResult verifyChannels(Operation *op, ChannelBundleType bundle,
                                    ChannelDirection direction,
                                    TypeRange types) {
  StringRef keyword = stringifyChannelDirection(direction);
  // Members are filtered by direction but keep their order. A bundle of `to` a, `from` b, `to` c
  // gives [a, c] for `to`, so the operation must have two `to` channels in that order.
  SmallVector<BundledChannel> members = bundle.getChannels(direction);
  // The counts must agree before the loop, because zip_equal asserts that its ranges have the same
  // length.
  if (members.size() != types.size())
    return op->emitOpError()
           << "has " << types.size() << " '" << keyword
           << "' channels, but the bundle has " << members.size();
  // Channels are matched by position, not by name, and only the first mismatch is reported.
  for (auto [member, type] : llvm::zip_equal(members, types))
    if (member.type != type)
      return op->emitOpError()
             << "'" << keyword << "' channel " << member.name
             << " must have type " << member.type << ", but has type " << type;
  return success();
}

// Serves both operations, although operands and results swap roles: the `to` channels are operands
// of a pack and results of an unpack, and the `from` channels the reverse.
template <typename Op>
static LogicalResult verifyBundleOp(Op op) {
  TypedValue<ChannelBundleType> bundle = op.getBundle();
  // An unpack is itself a use of its bundle, so only a pack can fail this test. For an unpack, the
  // next test means that nothing else uses the bundle.
  if (bundle.use_empty())
    return op.emitOpError("bundle must be used");
  if (!bundle.hasOneUse())
    return op.emitOpError("bundle must only be used once");
  if (failed(verifyChannels(op, bundle.getType(), ChannelDirection::to,
                            op.getToChannels().getTypes())))
    return failure();
  return verifyChannels(op, bundle.getType(), ChannelDirection::from,
                        op.getFromChannels().getTypes());
}

static void nameChannels(ValueRange channels, Type bundle,
                         ChannelDirection direction,
                         OpAsmSetValueNameFn setName) {
  // Uses zip rather than zip_equal because names may be asked for while printing an operation that
  // has not verified. If the counts differ, the surplus channels keep their default names.
  for (auto [channel, member] : llvm::zip(
           channels, cast<ChannelBundleType>(bundle).getChannels(direction)))
    setName(channel, member.name);
}

LogicalResult PackBundleOp::verify() { return verifyBundleOp(*this); }

void PackBundleOp::getAsmResultNames(OpAsmSetValueNameFn setName) {
  // Only results can be named here, so a pack names its bundle and the `from` channels, while the
  // `to` channels are operands that take their names from whatever makes them.
  setName(getBundle(), "bundle");
  nameChannels(getFromChannels(), getBundle().getType(), ChannelDirection::from,
               setName);
}

LogicalResult UnpackBundleOp::verify() { return verifyBundleOp(*this); }

void UnpackBundleOp::getAsmResultNames(OpAsmSetValueNameFn setName) {
  // The `to` channels are the results of an unpack, so they take the member names. A bundle with a
  // `to` member `req` gives a value called %req, made unique by the printer if need be.
  nameChannels(getToChannels(), getBundle().getType(), ChannelDirection::to,
               setName);
}

//===----------------------------------------------------------------------===//
// Buffers and queues
//===----------------------------------------------------------------------===//

LogicalResult ChannelBufferOp::verify() {
  // Compares only what the channels carry, so a difference in signaling between input and output
  // does not fail this check.
  if (getInput().getType().getInner() != innerType())
    return emitOpError("input and output data types must match");
  if (channelType().getDataDelay() != 0)
    return emitOpError("currently only supports channels with zero data delay");
  return success();
}

LogicalResult FIFOOp::verify() {
  // Only the data types must agree. The signaling and the data delay of the two channels are not
  // compared, so they may differ as far as this verifier is concerned.
  return verifyCarries(*this, getType(), getInput().getType().getInner());
}

//===----------------------------------------------------------------------===//
// Snoops and endpoints
//===----------------------------------------------------------------------===//

LogicalResult
SnoopValidReadyOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                    Adaptor adaptor,
                                    SmallVectorImpl<Type> &types) {
  // Both flags come before the data, unlike the unwraps above, which put their flag last. A
  // channel of i8 gives i1, i1, i8.
  return inferDataAndFlags(adaptor.getOperands(), loc, /*before=*/2, 0, types);
}

LogicalResult SnoopValidReadyOp::verify() {
  ChannelType channel = getInput().getType();
  if (failed(verifySignaling(*this, channel, ChannelSignaling::ValidReady)))
    return failure();
  return verifyCarries(*this, channel, getData().getType());
}

LogicalResult
SnoopTransactionOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                     Adaptor adaptor,
                                     SmallVectorImpl<Type> &types) {
  // A single flag comes before the data here, so a channel of i8 gives i1, i8.
  return inferDataAndFlags(adaptor.getOperands(), loc, /*before=*/1, 0, types);
}

LogicalResult SnoopTransactionOp::verify() {
  // No signaling is demanded, so this snoop can watch any kind of channel, where SnoopValidReadyOp
  // takes only valid-ready ones.
  return verifyCarries(*this, getInput().getType(), getData().getType());
}

LogicalResult CosimToHostEndpointOp::verify() {
  // Only the signaling is restricted; the type that the channel carries is left open. Here the
  // channel is an operand, while the endpoint from the host below checks the channel that it
  // produces.
  return verifySignaling(*this, getChannel().getType(),
                         ChannelSignaling::ValidReady);
}

LogicalResult CosimFromHostEndpointOp::verify() {
  return verifySignaling(*this, getType(), ChannelSignaling::ValidReady);
}
