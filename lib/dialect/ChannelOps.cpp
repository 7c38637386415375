//===- ChannelOps.cpp - Operations on channels ----------------------------===//

#include "Parsing.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// Shared checks
//===----------------------------------------------------------------------===//

static LogicalResult verifySignaling(Operation *op, ChannelType channel,
                                     ChannelSignaling expected) {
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
  if (channel.getInner() != data)
    return op->emitOpError("input and output types must match");
  return success();
}

/// Returns the type of the first operand, which inference may see before the
/// verifier has. Reports an error and returns null unless it is a `T`.
template <typename T>
static T getFirstOperandType(ValueRange operands, StringRef description,
                             std::optional<Location> loc) {
  if (operands.empty()) {
    (void)emitOptionalError(loc, "operand #0 is missing");
    return {};
  }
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
  auto channel =
      getFirstOperandType<ChannelType>(operands, "an RYL channel", loc);
  if (!channel)
    return failure();
  Type flag = IntegerType::get(channel.getContext(), 1);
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
  SMLoc loc = parser.getCurrentLocation();
  SmallVector<OpAsmParser::UnresolvedOperand, 2> operands;
  Type data;
  uint64_t delay = 0;
  if (parser.parseOperandList(operands, /*requiredOperandCount=*/2) ||
      parser.parseOptionalAttrDict(state.attributes) ||
      parser.parseColonType(data) ||
      (succeeded(parser.parseOptionalKeyword("delay")) &&
       parseUnsigned(parser, delay)))
    return failure();

  Type flag = parser.getBuilder().getI1Type();
  Type channel = ChannelType::get(parser.getContext(), data,
                                  ChannelSignaling::ValidReady, delay);
  state.addTypes({isWrap ? channel : data, flag});
  return parser.resolveOperands(operands,
                                ArrayRef<Type>{isWrap ? data : channel, flag},
                                loc, state.operands);
}

static void printValidReadyOp(OpAsmPrinter &printer, Operation *op,
                              ChannelType channel) {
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

/// Returns the value of `index` if a constant makes it. The constant may not
/// have been verified yet, and so is asked to fold rather than matched.
static std::optional<APInt> getConstantIndex(Value index) {
  Operation *constant = index.getDefiningOp();
  SmallVector<OpFoldResult, 1> folded;
  if (!constant || !constant->hasTrait<OpTrait::ConstantLike>() ||
      failed(constant->fold(folded)) || folded.size() != 1)
    return std::nullopt;
  auto attr = dyn_cast_if_present<IntegerAttr>(
      dyn_cast_if_present<Attribute>(folded.front()));
  if (!attr)
    return std::nullopt;
  return attr.getValue();
}

std::optional<ryl::detail::ArrayConsumers>
ryl::detail::getArrayConsumers(Value array) {
  auto type = vek::type_dyn_cast<vek::ArrayType>(array.getType());
  if (!type || !vek::type_isa<ChannelType>(type.getElementType()))
    return std::nullopt;

  // The readers are read through the generic accessors, which assume nothing
  // of their types.
  ArrayConsumers consumers;
  for (OpOperand &use : array.getUses()) {
    Operation *reader = use.getOwner();
    if (!isa<vek::ArrayGetOp>(reader) || reader->getNumOperands() != 2 ||
        reader->getNumResults() != 1) {
      consumers.whole.push_back(reader);
      continue;
    }
    if (ChannelType::hasNoConsumers(reader->getResult(0)))
      continue;
    std::optional<APInt> index = getConstantIndex(reader->getOperand(1));
    if (!index || index->getActiveBits() > 64 ||
        (type.hasConstantSize() && index->uge(type.getNumElements()))) {
      consumers.whole.push_back(reader);
      continue;
    }
    consumers.elements[index->getZExtValue()].push_back(reader);
  }
  return consumers;
}

LogicalResult ryl::detail::verifyElementConsumers(
    OpOperand &element, const ArrayConsumers &consumers,
    function_ref<InFlightDiagnostic()> emitError) {
  Operation *array = element.getOwner();
  uint64_t index = array->getNumOperands() - 1 - element.getOperandNumber();
  auto readers = consumers.elements.find(index);
  size_t count = consumers.whole.size();
  if (readers != consumers.elements.end())
    count += readers->second.size();
  if (count <= 1)
    return success();

  InFlightDiagnostic diag = emitError();
  diag.attachNote(array->getLoc()) << "the channel at index " << index;
  for (Operation *reader : consumers.whole)
    diag.attachNote(reader->getLoc()) << "channel used here";
  if (readers != consumers.elements.end())
    for (Operation *reader : readers->second)
      diag.attachNote(reader->getLoc()) << "channel used here";
  return diag;
}

//===----------------------------------------------------------------------===//
// Readers through carriers
//===----------------------------------------------------------------------===//

/// Returns true if `op` is a cast that folds to its input, once the aliases
/// that it casts between are looked through.
static bool isSameTypeCast(Operation *op) {
  if (!isa<vek::BitcastOp>(op) || op->getNumOperands() != 1 ||
      op->getNumResults() != 1 || op->getOperand(0) == op->getResult(0))
    return false;
  Type from = op->getOperand(0).getType(), to = op->getResult(0).getType();
  if (from == to)
    return true;
  AttrTypeReplacer replacer;
  replacer.addReplacement([](vek::TypeAliasType alias) -> Type {
    return alias.getCanonicalType();
  });
  return replacer.replace(from) == replacer.replace(to);
}

/// Returns the unpack that alone reads the bundle of `pack`, or null. Neither
/// need have been verified, so both are read through generic accessors.
static Operation *getUnpackOf(Operation *pack) {
  if (!isa<PackBundleOp>(pack) || pack->getNumResults() == 0)
    return nullptr;
  Value bundle = pack->getResult(0);
  if (!bundle.hasOneUse())
    return nullptr;
  OpOperand &use = *bundle.use_begin();
  Operation *unpack = use.getOwner();
  if (!isa<UnpackBundleOp>(unpack) || use.getOperandNumber() != 0 ||
      unpack->getNumResults() != pack->getNumOperands() ||
      unpack->getNumOperands() != pack->getNumResults())
    return nullptr;
  return unpack;
}

/// Returns the channel that the channel of `use` becomes once its user folds
/// away: the result of a cast to its own type, or the channel that a bundle
/// pack hands to its unpack, or an unpack to its pack. Returns null if the
/// user reads the channel.
static Value getCarriedOn(OpOperand &use) {
  Operation *user = use.getOwner();
  if (isSameTypeCast(user))
    return user->getResult(0);
  if (Operation *unpack = getUnpackOf(user))
    return unpack->getResult(use.getOperandNumber());
  if (isa<UnpackBundleOp>(user) && use.getOperandNumber() > 0) {
    Operation *pack = user->getOperand(0).getDefiningOp();
    if (pack && getUnpackOf(pack) == user)
      return pack->getResult(use.getOperandNumber());
  }
  return {};
}

/// Returns the channel that becomes `channel` once the operation that makes
/// it folds away, as `getCarriedOn` finds it, or null.
static Value getCarriedFrom(Value channel) {
  auto result = dyn_cast<OpResult>(channel);
  if (!result)
    return {};
  Operation *op = result.getOwner();
  unsigned number = result.getResultNumber();
  if (isSameTypeCast(op))
    return op->getOperand(0);
  if (isa<UnpackBundleOp>(op) && op->getNumOperands() > 0) {
    Operation *pack = op->getOperand(0).getDefiningOp();
    if (pack && getUnpackOf(pack) == op)
      return pack->getOperand(number);
  }
  if (Operation *unpack = getUnpackOf(op); unpack && number > 0)
    return unpack->getOperand(number);
  return {};
}

static bool isArrayCreate(Operation *op) {
  return isa<vek::ArrayCreateOp>(op) && op->getNumResults() == 1;
}

/// Returns the index of the element that a get at a constant index takes, or
/// none if the get may read any element.
static std::optional<uint64_t> getReadElement(Operation *get) {
  if (get->getNumOperands() != 2 || get->getNumResults() != 1)
    return std::nullopt;
  auto type = vek::type_dyn_cast<vek::ArrayType>(get->getOperand(0).getType());
  std::optional<APInt> index = getConstantIndex(get->getOperand(1));
  if (!type || !index || index->getActiveBits() > 64 ||
      (type.hasConstantSize() && index->uge(type.getNumElements())))
    return std::nullopt;
  return index->getZExtValue();
}

const ryl::detail::CarriedReaders::Paths &
ryl::detail::CarriedReaders::find(Value value) {
  // A loop of carriers, which no channel enters from outside, is met here
  // while its readers are still being found, and adds none.
  auto [entry, isNew] = found.try_emplace(value, nullptr);
  if (!isNew)
    return *entry->second;
  entry->second = std::make_unique<Paths>();

  Paths paths;
  auto add = [&](ArrayRef<uint64_t> prefix, const Paths &from,
                 std::optional<uint64_t> skip = std::nullopt) {
    for (auto &[path, readers] : from) {
      ArrayRef<uint64_t> rest = path;
      if (skip) {
        // Only what reads the whole array, or the element that `value` is,
        // reads `value`.
        if (!rest.empty() && rest.front() != *skip)
          continue;
        rest = rest.drop_front(std::min<size_t>(1, rest.size()));
      }
      SmallVector<uint64_t, 2> key(prefix);
      key.append(rest.begin(), rest.end());
      llvm::append_range(paths[key], readers);
    }
  };
  for (OpOperand &use : ChannelType::getConsumers(value)) {
    Operation *user = use.getOwner();
    if (Value carried = getCarriedOn(use)) {
      add({}, find(carried));
      continue;
    }
    if (isArrayCreate(user)) {
      uint64_t index = user->getNumOperands() - 1 - use.getOperandNumber();
      add({}, find(user->getResult(0)), index);
      continue;
    }
    if (isa<vek::ArrayGetOp>(user) && use.getOperandNumber() == 0) {
      if (std::optional<uint64_t> index = getReadElement(user)) {
        add(*index, find(user->getResult(0)));
        continue;
      }
    }
    paths[{}].push_back(user);
  }

  // The finds above may have grown the table, but not moved this entry's
  // paths, which it owns.
  Paths &result = *found.find(value)->second;
  result = std::move(paths);
  return result;
}

SmallVector<Operation *>
ryl::detail::CarriedReaders::get(Value value, ArrayRef<uint64_t> path) {
  // A reader of the channel at `path` reads it, or an array around it.
  const Paths &paths = find(value);
  SmallVector<Operation *> readers;
  for (size_t depth = 0; depth <= path.size(); ++depth) {
    auto at = paths.find(SmallVector<uint64_t, 2>(path.take_front(depth)));
    if (at != paths.end())
      llvm::append_range(readers, at->second);
  }
  return readers;
}

SmallVector<uint64_t>
ryl::detail::CarriedReaders::getReadElements(Value array) {
  SmallVector<uint64_t> indices;
  for (auto &[path, readers] : find(array))
    if (!path.empty() && (indices.empty() || indices.back() != path.front()))
      indices.push_back(path.front());
  return indices;
}

SmallVector<OpOperand *> ryl::detail::getDirectConsumers(Value channel) {
  SmallVector<OpOperand *> consumers;
  SmallVector<Value> values = {channel};
  DenseSet<Value> seen = {channel};
  while (!values.empty()) {
    for (OpOperand &use : ChannelType::getConsumers(values.pop_back_val())) {
      Value carried = getCarriedOn(use);
      if (!carried)
        consumers.push_back(&use);
      else if (seen.insert(carried).second)
        values.push_back(carried);
    }
  }
  return consumers;
}

static InFlightDiagnostic noteReaders(InFlightDiagnostic diag,
                                      ArrayRef<Operation *> readers) {
  for (Operation *reader : readers)
    diag.attachNote(reader->getLoc()) << "channel used here";
  return diag;
}

LogicalResult ryl::detail::verifyElementReaders(
    OpOperand &element, CarriedReaders &readers,
    function_ref<InFlightDiagnostic()> emitError) {
  Operation *array = element.getOwner();
  uint64_t index = array->getNumOperands() - 1 - element.getOperandNumber();
  SmallVector<Operation *> elementReaders =
      readers.get(array->getResult(0), index);
  if (elementReaders.size() <= 1)
    return success();
  InFlightDiagnostic diag = emitError();
  diag.attachNote(array->getLoc()) << "the channel at index " << index;
  return noteReaders(std::move(diag), elementReaders);
}

LogicalResult ryl::detail::verifyCarriedChannel(
    Value channel, CarriedReaders &readers,
    function_ref<InFlightDiagnostic()> emitError) {
  SmallVector<OpOperand *> consumers = getDirectConsumers(channel);
  if (consumers.size() > 1)
    return noteReaders(emitError(),
                       llvm::map_to_vector(consumers, [](OpOperand *use) {
                         return use->getOwner();
                       }));
  if (consumers.empty() || !isArrayCreate(consumers.front()->getOwner()))
    return success();
  return verifyElementReaders(*consumers.front(), readers, emitError);
}

LogicalResult ryl::detail::verifyCarriedElements(
    Value array, CarriedReaders &readers,
    function_ref<InFlightDiagnostic(std::optional<uint64_t> index)> emitError) {
  auto type = vek::type_dyn_cast<vek::ArrayType>(array.getType());
  if (!type || !vek::type_isa<ChannelType>(type.getElementType()))
    return success();
  SmallVector<uint64_t> elements = readers.getReadElements(array);
  if (elements.empty()) {
    SmallVector<Operation *> whole = readers.get(array);
    return whole.size() <= 1 ? success()
                             : noteReaders(emitError(std::nullopt), whole);
  }
  LogicalResult result = success();
  for (uint64_t index : elements) {
    SmallVector<Operation *> elementReaders = readers.get(array, index);
    if (elementReaders.size() > 1) {
      (void)noteReaders(emitError(index), elementReaders);
      result = failure();
    }
  }
  return result;
}

/// Fails with an error if an array that `op`'s channel is put into hands a
/// wrapped channel to several consumers. Folding the gets into the channels
/// would otherwise make a channel with several consumers out of valid IR. Each
/// array is checked once, by the wrap of its first wrapped channel.
static LogicalResult verifyElementConsumers(WrapValidReadyOp op) {
  for (OpOperand &use : op.getChanOutput().getUses()) {
    Operation *array = use.getOwner();
    if (!isa<vek::ArrayCreateOp>(array) || array->getNumResults() != 1)
      continue;
    auto isWrapped = [](Value element) {
      return isa_and_present<WrapValidReadyOp>(element.getDefiningOp());
    };
    if (*llvm::find_if(array->getOperands(), isWrapped) != use.get())
      continue;
    std::optional<ryl::detail::ArrayConsumers> consumers =
        ryl::detail::getArrayConsumers(array->getResult(0));
    if (!consumers)
      continue;

    for (OpOperand &element : array->getOpOperands()) {
      Operation *wrap = element.get().getDefiningOp();
      if (!isWrapped(element.get()))
        continue;
      if (failed(ryl::detail::verifyElementConsumers(element, *consumers, [&] {
            return wrap->emitOpError("channels must have at most one consumer");
          })))
        return failure();
    }
  }
  return success();
}

/// Returns the wrap that makes `value`, once the casts and bundles that carry
/// it have folded away.
static Operation *getWrap(Value value) {
  DenseSet<Value> seen;
  while (value && seen.insert(value).second) {
    auto result = dyn_cast<OpResult>(value);
    if (result && isa<WrapValidReadyOp>(result.getOwner()))
      return result.getResultNumber() == 0 ? result.getOwner() : nullptr;
    value = getCarriedFrom(value);
  }
  return nullptr;
}

/// Fails with an error if `op`'s channel has several consumers once the casts,
/// arrays and gets that only carry it on have folded away, as a fold may make
/// them. An array is read once, by the wrap of its first wrapped channel, which
/// checks each channel that a wrap puts into it alone.
static LogicalResult verifyCarriedReaders(WrapValidReadyOp op) {
  auto emitError = [](Operation *wrap) {
    return [wrap] {
      return wrap->emitOpError("channels must have at most one consumer");
    };
  };
  ryl::detail::CarriedReaders readers;
  SmallVector<OpOperand *> consumers =
      ryl::detail::getDirectConsumers(op.getChanOutput());
  if (consumers.size() != 1 || !isArrayCreate(consumers.front()->getOwner()))
    return ryl::detail::verifyCarriedChannel(op.getChanOutput(), readers,
                                             emitError(op));

  Operation *array = consumers.front()->getOwner();
  auto first = llvm::find_if(array->getOperands(), getWrap);
  if (getWrap(*first) != op)
    return success();
  for (OpOperand &element : array->getOpOperands()) {
    Operation *wrap = getWrap(element.get());
    if (!wrap || ryl::detail::getDirectConsumers(wrap->getResult(0)) !=
                     ArrayRef<OpOperand *>(&element))
      continue;
    if (failed(ryl::detail::verifyElementReaders(element, readers,
                                                 emitError(wrap))))
      return failure();
  }
  return success();
}

LogicalResult WrapValidReadyOp::verify() {
  if (failed(verifySignaling(*this, channelType(),
                             ChannelSignaling::ValidReady)) ||
      failed(ChannelType::verifyChannel(getChanOutput())) ||
      failed(verifyElementConsumers(*this)) ||
      failed(verifyCarriedReaders(*this)))
    return failure();
  return verifyCarries(*this, channelType(), getRawInput().getType());
}

ParseResult UnwrapValidReadyOp::parse(OpAsmParser &parser,
                                      OperationState &state) {
  return parseValidReadyOp(parser, state, /*isWrap=*/false);
}

void UnwrapValidReadyOp::print(OpAsmPrinter &printer) {
  printValidReadyOp(printer, *this, channelType());
}

LogicalResult UnwrapValidReadyOp::verify() {
  if (failed(
          verifySignaling(*this, channelType(), ChannelSignaling::ValidReady)))
    return failure();
  return verifyCarries(*this, channelType(), getRawOutput().getType());
}

//===----------------------------------------------------------------------===//
// FIFO and valid-only wrap and unwrap
//===----------------------------------------------------------------------===//

LogicalResult WrapFIFOOp::verify() {
  if (failed(verifySignaling(*this, channelType(), ChannelSignaling::FIFO)))
    return failure();
  return verifyCarries(*this, channelType(), getData().getType());
}

LogicalResult UnwrapFIFOOp::inferReturnTypes(MLIRContext *,
                                             std::optional<Location> loc,
                                             Adaptor adaptor,
                                             SmallVectorImpl<Type> &types) {
  return inferDataAndFlags(adaptor.getOperands(), loc, 0, /*after=*/1, types);
}

LogicalResult UnwrapFIFOOp::verify() {
  return verifySignaling(*this, channelType(), ChannelSignaling::FIFO);
}

LogicalResult WrapValidOnlyOp::inferReturnTypes(MLIRContext *context,
                                                std::optional<Location> loc,
                                                Adaptor adaptor,
                                                SmallVectorImpl<Type> &types) {
  Type data = getFirstOperandType<Type>(adaptor.getOperands(), "data", loc);
  if (!data)
    return failure();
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
  auto decl = symbols.lookupNearestSymbolFrom<zov::InterfaceModportOp>(
      op, modport.getModport());
  if (!decl)
    return op->emitError("Could not find modport ")
           << modport.getModport() << " in symbol table.";

  auto getSignal = [&](StringRef name) {
    return symbols.lookupSymbolIn<zov::InterfaceSignalOp>(
        decl->getParentOp(), StringAttr::get(op->getContext(), name));
  };
  zov::InterfaceSignalOp data = getSignal("data");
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
  SmallVector<BundledChannel> members = bundle.getChannels(direction);
  if (members.size() != types.size())
    return op->emitOpError()
           << "has " << types.size() << " '" << keyword
           << "' channels, but the bundle has " << members.size();
  for (auto [member, type] : llvm::zip_equal(members, types))
    if (member.type != type)
      return op->emitOpError()
             << "'" << keyword << "' channel " << member.name
             << " must have type " << member.type << ", but has type " << type;
  return success();
}

template <typename Op>
static LogicalResult verifyBundleOp(Op op) {
  TypedValue<ChannelBundleType> bundle = op.getBundle();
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
  for (auto [channel, member] : llvm::zip(
           channels, cast<ChannelBundleType>(bundle).getChannels(direction)))
    setName(channel, member.name);
}

LogicalResult PackBundleOp::verify() { return verifyBundleOp(*this); }

void PackBundleOp::getAsmResultNames(OpAsmSetValueNameFn setName) {
  setName(getBundle(), "bundle");
  nameChannels(getFromChannels(), getBundle().getType(), ChannelDirection::from,
               setName);
}

LogicalResult UnpackBundleOp::verify() { return verifyBundleOp(*this); }

void UnpackBundleOp::getAsmResultNames(OpAsmSetValueNameFn setName) {
  nameChannels(getToChannels(), getBundle().getType(), ChannelDirection::to,
               setName);
}

//===----------------------------------------------------------------------===//
// Buffers and queues
//===----------------------------------------------------------------------===//

LogicalResult ChannelBufferOp::verify() {
  if (getInput().getType().getInner() != innerType())
    return emitOpError("input and output data types must match");
  if (channelType().getDataDelay() != 0)
    return emitOpError("currently only supports channels with zero data delay");
  return success();
}

LogicalResult FIFOOp::verify() {
  return verifyCarries(*this, getType(), getInput().getType().getInner());
}

//===----------------------------------------------------------------------===//
// Snoops and endpoints
//===----------------------------------------------------------------------===//

LogicalResult
SnoopValidReadyOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                    Adaptor adaptor,
                                    SmallVectorImpl<Type> &types) {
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
  return inferDataAndFlags(adaptor.getOperands(), loc, /*before=*/1, 0, types);
}

LogicalResult SnoopTransactionOp::verify() {
  return verifyCarries(*this, getInput().getType(), getData().getType());
}

LogicalResult CosimToHostEndpointOp::verify() {
  return verifySignaling(*this, getChannel().getType(),
                         ChannelSignaling::ValidReady);
}

LogicalResult CosimFromHostEndpointOp::verify() {
  return verifySignaling(*this, getType(), ChannelSignaling::ValidReady);
}
