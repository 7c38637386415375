//===- Types.cpp - Types of the ryl dialect -------------------------------===//

#include "ryl/Types.h"
#include "Parsing.h"
#include "ryl/Ops.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// ChannelType
//===----------------------------------------------------------------------===//

Type ryl::innerType(Type type) {
  // Accepts a null type and hands it back as null. Only one layer is removed, so a channel inside
  // a channel would still come back as a channel.
  auto channel = dyn_cast_if_present<ChannelType>(type);
  return channel ? channel.getInner() : type;
}

/// `(, signaling ((delay))?)?`. An optional group cannot say this: it would
/// drop the delay of a channel that has the default signaling.
static ParseResult parseSignaling(AsmParser &parser,
                                  ChannelSignaling &signaling,
                                  uint64_t &delay) {
  // Reports at the parser's current position and converts to a failed result, so callers can
  // return it directly.
  auto refuse = [&](StringRef parameter, StringRef kind) {
    return parser.emitError(parser.getCurrentLocation())
           << "failed to parse ChannelTypeImpl parameter '" << parameter
           << "' which is to be a `" << kind << "`";
  };

  // Both defaults must be set before the first early return. With no comma the channel is
  // `ValidReady` with delay 0; with a keyword but no parenthesis only the delay keeps its default.
  signaling = ChannelSignaling::ValidReady;
  delay = 0;
  if (failed(parser.parseOptionalComma()))
    return success();
  auto keyword = FieldParser<ChannelSignaling>::parse(parser);
  if (failed(keyword))
    return refuse("signaling", "::korvo::ryl::ChannelSignaling");
  signaling = *keyword;

  if (failed(parser.parseOptionalLParen()))
    return success();
  if (parseNoMinus(parser))
    return failure();
  if (parseUnsigned(parser, delay))
    return refuse("dataDelay", "uint64_t");
  return parser.parseRParen();
}

// Must stay the inverse of `parseSignaling`. The parser reaches a delay only after a signaling
// keyword, so a `ValidReady` channel with delay 3 prints its keyword too, while one with delay 0
// prints nothing.
static void printSignaling(AsmPrinter &printer, ChannelSignaling signaling,
                           uint64_t delay) {
  if (signaling != ChannelSignaling::ValidReady || delay != 0)
    printer << ", " << stringifyChannelSignaling(signaling);
  if (delay != 0)
    printer << '(' << delay << ')';
}

// Counts the payload plus the handshake wires: an `i8` channel takes 9 bits with `ValidOnly` and
// 10 otherwise. The delay adds nothing.
std::optional<int64_t> ChannelType::getBitWidth() const {
  unsigned wires = getSignaling() == ChannelSignaling::ValidOnly ? 1 : 2;
  return vek::getTotalBitWidth(
      {getInner(), IntegerType::get(getContext(), wires)});
}

// Snooping operations only observe a channel and are left out. The range is lazy and runs over
// operands, not operations, so an operation that takes the channel twice counts as two consumers.
static auto getConsumerRange(Value channel) {
  return llvm::make_filter_range(channel.getUses(), [](OpOperand &use) {
    return !isa<SnoopValidReadyOp, SnoopTransactionOp>(use.getOwner());
  });
}

// Holds references to the live operands, not copies, so the result must not outlive a change to
// the channel's uses.
SmallVector<std::reference_wrapper<OpOperand>, 4>
ChannelType::getConsumers(Value channel) {
  return llvm::to_vector_of<std::reference_wrapper<OpOperand>, 4>(
      getConsumerRange(channel));
}

// Stops at the second consumer instead of counting the whole use list.
bool ChannelType::hasOneConsumer(Value channel) {
  return llvm::hasSingleElement(getConsumerRange(channel));
}

bool ChannelType::hasNoConsumers(Value channel) {
  return getConsumerRange(channel).empty();
}

// Null means either no consumer or several; use `hasNoConsumers` to tell them apart. The pointer
// refers to the operand itself, so it stays good after the temporary range is gone.
OpOperand *ChannelType::getSingleConsumer(Value channel) {
  return hasOneConsumer(channel) ? &*getConsumerRange(channel).begin()
                                 : nullptr;
}

LogicalResult ChannelType::verifyChannel(Value channel) {
  auto consumers = getConsumers(channel);
  // A channel that nobody consumes passes as well, whatever number of snoops it has.
  if (consumers.size() <= 1)
    return success();

  InFlightDiagnostic diag = channel.getDefiningOp()->emitOpError(
      "channels must have at most one consumer");
  // One note per consuming operand, so an operation that uses the channel twice is listed twice.
  for (OpOperand &use : consumers)
    diag.attachNote(use.getOwner()->getLoc()) << "channel used here";
  return diag;
}

//===----------------------------------------------------------------------===//
// ChannelBundleType
//===----------------------------------------------------------------------===//

FailureOr<BundledChannel>
FieldParser<BundledChannel>::parse(AsmParser &parser) {
  // Typing the variable as `ChannelType` makes `parseType` reject other types. The order of type,
  // direction and name has to match `operator<<` below.
  ChannelType type;
  if (parser.parseType(type))
    return failure();
  FailureOr<ChannelDirection> direction =
      FieldParser<ChannelDirection>::parse(parser);
  std::string name;
  // The name may be a bare keyword or a quoted string, though the printer always quotes it.
  if (failed(direction) || parser.parseKeywordOrString(&name))
    return failure();
  return BundledChannel{parser.getBuilder().getStringAttr(name), *direction,
                        type};
}

raw_ostream &ryl::operator<<(raw_ostream &os, BundledChannel channel) {
  os << channel.type << ' ' << stringifyChannelDirection(channel.direction)
     << " \"";
  // Escaping keeps a name that contains a quote or an unprintable character readable by the
  // parser.
  llvm::printEscapedString(channel.name, os);
  return os << '"';
}

// A missing keyword is not an error: `resettable` is simply left as the caller passed it.
static ParseResult parseResettable(AsmParser &parser, UnitAttr &resettable) {
  if (succeeded(parser.parseOptionalKeyword("reset")))
    resettable = parser.getBuilder().getUnitAttr();
  return success();
}

static void printResettable(AsmPrinter &printer, UnitAttr resettable) {
  if (resettable)
    printer << " reset ";
}

// Flips each direction and keeps names, types, order and the reset flag, so reversing twice yields
// the original type. Works on a copy because the channels belong to the immutable type.
ChannelBundleType ChannelBundleType::getReversed() const {
  SmallVector<BundledChannel> reversed(getChannels());
  for (BundledChannel &channel : reversed)
    channel.direction = channel.direction == ChannelDirection::from
                            ? ChannelDirection::to
                            : ChannelDirection::from;
  return get(getContext(), reversed, getResettable());
}

// Keeps the channels in bundle order.
SmallVector<BundledChannel, 2>
ChannelBundleType::getChannels(ChannelDirection direction) const {
  return llvm::filter_to_vector(getChannels(), [&](BundledChannel channel) {
    return channel.direction == direction;
  });
}

// The explicit return type widens `ChannelType` to `Type`, which makes the result a vector of
// plain types.
static SmallVector<Type> getTypes(ArrayRef<BundledChannel> channels) {
  return llvm::map_to_vector(
      channels, [](BundledChannel channel) -> Type { return channel.type; });
}

SmallVector<Type>
ChannelBundleType::getChannelTypes(ChannelDirection direction) const {
  return getTypes(getChannels(direction));
}

// Adds up both directions, handshake wires included: two `i8` channels with `ValidReady` signaling
// make 20 bits.
std::optional<int64_t> ChannelBundleType::getBitWidth() const {
  return vek::getTotalBitWidth(getTypes(getChannels()));
}

//===----------------------------------------------------------------------===//
// TableGen'd definitions
//===----------------------------------------------------------------------===//

#include "ryl/Enums.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "ryl/Types.cpp.inc"

// Has to follow the include of the type definitions above, since registering a type needs its
// complete storage class.
void RYLDialect::registerTypes() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "ryl/Types.cpp.inc"
      >();
}
