//===- ChannelPorts.cpp - Channel ports to data and handshake ports -------===//

#include "ChannelPorts.h"
#include "PassSupport.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

//===----------------------------------------------------------------------===//
// Protocols
//===----------------------------------------------------------------------===//

namespace {
/// An ending of port names, and the module attribute that overrides it.
struct Suffix {
  StringRef get(Operation *module) const {
    auto attr = module->getAttrOfType<StringAttr>(attrName);
    return attr ? attr.getValue() : fallback;
  }

  StringRef attrName;
  StringRef fallback;
};

constexpr Suffix inSuffix = {"ryl.portInSuffix", ""};
constexpr Suffix outSuffix = {"ryl.portOutSuffix", ""};
constexpr Suffix validSuffix = {"ryl.portValidSuffix", "_valid"};
constexpr Suffix readySuffix = {"ryl.portReadySuffix", "_ready"};
constexpr Suffix emptySuffix = {"ryl.portEmptySuffix", "_empty"};
constexpr Suffix rdenSuffix = {"ryl.portRdenSuffix", "_rden"};

/// The handshake ports of a signaling standard.
struct Protocol {
  Suffix forward;
  std::optional<Suffix> backward;
};

constexpr Protocol ValidReadyProtocol = {validSuffix, readySuffix};
constexpr Protocol FIFOProtocol = {emptySuffix, rdenSuffix};
constexpr Protocol ValidOnlyProtocol = {validSuffix, std::nullopt};
} // namespace

static const Protocol *getProtocol(ChannelSignaling signaling) {
  switch (signaling) {
  case ChannelSignaling::ValidReady:
    return &ValidReadyProtocol;
  case ChannelSignaling::FIFO:
    return &FIFOProtocol;
  case ChannelSignaling::ValidOnly:
    return &ValidOnlyProtocol;
  }
  return nullptr;
}

//===----------------------------------------------------------------------===//
// Conversions
//===----------------------------------------------------------------------===//

namespace {
/// Replaces a channel port by its wires. The channel lives on at both ends:
///
///                       -> data ----->
///   channel -> [unwrap] -> forward --> |ports| -> [wrap] -> channel
///                       <- backward <-
class ScalarChannelPort : public vek::PortConversion {
public:
  ScalarChannelPort(vek::PortConverterImpl &converter, vek::PortInfo port,
                    const Protocol &protocol)
      : PortConversion(converter, port), protocol(protocol) {}

  void buildInputSignals() override;
  void buildOutputSignals() override;
  void mapInputSignals(OpBuilder &builder, Operation *inst, Value instValue,
                       SmallVectorImpl<Value> &newOperands,
                       ArrayRef<Backedge> newResults) override;
  void mapOutputSignals(OpBuilder &builder, Operation *inst, Value instValue,
                        SmallVectorImpl<Value> &newOperands,
                        ArrayRef<Backedge> newResults) override;

protected:
  virtual Type getDataType() { return innerType(origPort.type); }
  virtual Type getHandshakeType() {
    return IntegerType::get(origPort.type.getContext(), 1);
  }
  virtual Wrapped wrap(OpBuilder &builder, Location loc, Type type, Value data,
                       Value forward) {
    return wrapChannel(builder, loc, cast<ChannelType>(type), data, forward);
  }
  virtual Unwrapped unwrap(OpBuilder &builder, Location loc, Value channel,
                           Value backward) {
    return unwrapChannel(builder, loc, channel, backward);
  }

private:
  StringRef get(Suffix suffix) { return suffix.get(converter.getModule()); }
  Value addInput(StringRef role, Type type, vek::PortInfo &port) {
    return converter.createNewInput(origPort, role + get(inSuffix), type, port);
  }
  void addOutput(StringRef role, Type type, Value value, vek::PortInfo &port) {
    converter.createNewOutput(origPort, role + get(outSuffix), type, value,
                              port);
  }

  const Protocol &protocol;
  vek::PortInfo dataPort, forwardPort, backwardPort;
};

/// Does the same for an array of channels: each wire becomes an array, and
/// each element gets its own wrap and unwrap.
class ArrayChannelPort : public ScalarChannelPort {
public:
  using ScalarChannelPort::ScalarChannelPort;

private:
  Type getDataType() override {
    return arrayOf(innerType(getPortType().getElementType()));
  }
  Type getHandshakeType() override {
    return arrayOf(ScalarChannelPort::getHandshakeType());
  }
  Wrapped wrap(OpBuilder &builder, Location loc, Type type, Value data,
               Value forward) override;
  Unwrapped unwrap(OpBuilder &builder, Location loc, Value channel,
                   Value backward) override;

  vek::ArrayType getPortType() { return cast<vek::ArrayType>(origPort.type); }
  uint64_t size() { return getPortType().getNumElements(); }
  Type arrayOf(Type element) { return vek::ArrayType::get(element, size()); }
  Value getElement(OpBuilder &builder, Location loc, Value array,
                   uint64_t index);
};
} // namespace

void ScalarChannelPort::buildInputSignals() {
  Type handshake = getHandshakeType();
  Value data = addInput("", getDataType(), dataPort);
  Value forward = addInput(get(protocol.forward), handshake, forwardPort);

  Wrapped inside;
  if (body) {
    auto builder = OpBuilder::atBlockBegin(body);
    inside = wrap(builder, origPort.loc, origPort.type, data, forward);
    body->getArgument(origPort.argNum).replaceAllUsesWith(inside.channel);
  }
  if (protocol.backward)
    addOutput(get(*protocol.backward), handshake, inside.backward,
              backwardPort);
}

void ScalarChannelPort::buildOutputSignals() {
  Type handshake = getHandshakeType();
  Value backward;
  if (protocol.backward)
    backward = addInput(get(*protocol.backward), handshake, backwardPort);

  Unwrapped inside;
  if (body) {
    auto builder = OpBuilder::atBlockTerminator(body);
    Value channel = body->getTerminator()->getOperand(origPort.argNum);
    inside = unwrap(builder, origPort.loc, channel, backward);
  }
  addOutput("", getDataType(), inside.data, dataPort);
  addOutput(get(protocol.forward), handshake, inside.forward, forwardPort);
}

void ScalarChannelPort::mapInputSignals(OpBuilder &builder, Operation *inst,
                                        Value instValue,
                                        SmallVectorImpl<Value> &newOperands,
                                        ArrayRef<Backedge> newResults) {
  Value backward;
  if (protocol.backward)
    backward = newResults[backwardPort.argNum];
  Unwrapped outside = unwrap(builder, inst->getLoc(), instValue, backward);
  newOperands[dataPort.argNum] = outside.data;
  newOperands[forwardPort.argNum] = outside.forward;
}

void ScalarChannelPort::mapOutputSignals(OpBuilder &builder, Operation *inst,
                                         Value instValue,
                                         SmallVectorImpl<Value> &newOperands,
                                         ArrayRef<Backedge> newResults) {
  Wrapped outside =
      wrap(builder, inst->getLoc(), instValue.getType(),
           newResults[dataPort.argNum], newResults[forwardPort.argNum]);
  instValue.replaceAllUsesWith(outside.channel);
  if (protocol.backward)
    newOperands[backwardPort.argNum] = outside.backward;
}

// An array of backward signals is null where the protocol has none, and so are
// its elements.

Value ArrayChannelPort::getElement(OpBuilder &builder, Location loc,
                                   Value array, uint64_t index) {
  if (!array)
    return {};
  Type type = builder.getIntegerType(std::max(1u, llvm::Log2_64_Ceil(size())));
  Value at = vek::ConstantOp::create(builder, loc, type, index);
  return vek::ArrayGetOp::create(builder, loc, array, at);
}

/// Makes an array of `elements`, which start with index 0.
static Value createArray(OpBuilder &builder, Location loc,
                         ArrayRef<Value> elements) {
  if (!elements.front())
    return {};
  return vek::ArrayCreateOp::create(builder, loc,
                                    llvm::to_vector(llvm::reverse(elements)));
}

Wrapped ArrayChannelPort::wrap(OpBuilder &builder, Location loc, Type type,
                               Value data, Value forward) {
  auto element = cast<ChannelType>(cast<vek::ArrayType>(type).getElementType());
  SmallVector<Value> channels, backward;
  for (uint64_t i = 0, e = size(); i != e; ++i) {
    Value oneData = getElement(builder, loc, data, i);
    Value oneForward = getElement(builder, loc, forward, i);
    Wrapped one = wrapChannel(builder, loc, element, oneData, oneForward);
    channels.push_back(one.channel);
    backward.push_back(one.backward);
  }
  return {createArray(builder, loc, channels),
          createArray(builder, loc, backward)};
}

Unwrapped ArrayChannelPort::unwrap(OpBuilder &builder, Location loc,
                                   Value channel, Value backward) {
  SmallVector<Value> data, forward;
  for (uint64_t i = 0, e = size(); i != e; ++i) {
    Value oneChannel = getElement(builder, loc, channel, i);
    Value oneBackward = getElement(builder, loc, backward, i);
    Unwrapped one = unwrapChannel(builder, loc, oneChannel, oneBackward);
    data.push_back(one.data);
    forward.push_back(one.forward);
  }
  return {createArray(builder, loc, data), createArray(builder, loc, forward)};
}

//===----------------------------------------------------------------------===//
// Choosing a conversion
//===----------------------------------------------------------------------===//

/// Returns true if an array or a struct holds a channel at any depth. A bundle
/// is not a channel: the bundle lowering splits only a port of its own.
static bool containsChannel(Type type) {
  auto isOrContainsChannel = [](Type part) {
    return isa<ChannelType>(part) || containsChannel(part);
  };
  if (auto array = dyn_cast<vek::ArrayType>(type))
    return isOrContainsChannel(array.getElementType());
  if (auto structType = dyn_cast<vek::StructType>(type))
    return llvm::any_of(structType.getElements(), [&](vek::StructField field) {
      return isOrContainsChannel(field.type);
    });
  return false;
}

bool ryl::detail::isChannelPort(Type type) {
  return isa<ChannelType>(type) ||
         (isa<vek::ArrayType>(type) && containsChannel(type));
}

FailureOr<std::unique_ptr<vek::PortConversion>>
RYLPortConversionBuilder::build(vek::PortInfo port) {
  auto refuse = [&](const Twine &message) {
    converter.getModule().emitOpError(message).attachNote(Location(port.loc));
    return failure();
  };

  auto array = dyn_cast<vek::ArrayType>(port.type);
  auto channel =
      dyn_cast<ChannelType>(array ? array.getElementType() : port.type);
  if (!channel) {
    // A channel deeper than one array has no wires of its own to become. A
    // struct keeps its type, channels and all, for the final check of the
    // lowering to report.
    if (array && containsChannel(array)) {
      InFlightDiagnostic diag = converter.getModule().emitOpError(
          "cannot lower port containing channels nested inside an aggregate "
          "other than a single array of channels");
      diag.attachNote(port.loc)
          << "port '" << port.name.getValue() << "' has type " << port.type;
      return diag;
    }
    return PortConversionBuilder::build(port);
  }

  if (array && (!array.hasConstantSize() || array.getNumElements() == 0))
    return refuse("cannot lower array-of-channels port with a non-constant or "
                  "zero-length size");
  const Protocol *protocol = getProtocol(channel.getSignaling());
  if (!protocol)
    return refuse("encountered unknown signaling standard on port '" +
                  port.name.getValue() + "'");

  bool needsWrap = port.isInput() ? converter.getBody() != nullptr
                                  : converter.hasInstances();
  if (needsWrap && failed(checkWrappable(channel, port.loc)))
    return failure();

  if (array)
    return {std::make_unique<ArrayChannelPort>(converter, port, *protocol)};
  return {std::make_unique<ScalarChannelPort>(converter, port, *protocol)};
}

//===----------------------------------------------------------------------===//
// Consumers of input ports
//===----------------------------------------------------------------------===//

/// Checks `port`, an input of `module` that the lowering turns into wires, as
/// `arg` reads it in the body. The body reads an input port through one wrap
/// per channel, which, like any channel, may have only one consumer.
static LogicalResult checkInputConsumers(Operation *module,
                                         const vek::PortInfo &port,
                                         BlockArgument arg, bool isArray,
                                         WrappedChannelCheck &channels) {
  auto emitError = [&](std::optional<uint64_t> index) {
    InFlightDiagnostic diag =
        module->emitOpError("channels must have at most one consumer");
    Diagnostic &note = diag.attachNote(port.loc);
    if (!isArray)
      note << "the channel";
    else if (index)
      note << "the channel at index " << *index;
    else
      note << "the channels";
    note << " of port '" << port.name.getValue() << "'";
    return diag;
  };
  if (isArray)
    return channels.checkArray(arg, emitError);
  return channels.check(arg, [&] { return emitError(std::nullopt); });
}

LogicalResult ryl::detail::checkInputPortConsumers(ModuleOp top) {
  LogicalResult result = success();
  WrappedChannelCheck channels;
  for (auto module : top.getOps<vek::VEKMutableModuleLike>()) {
    Block *body = module.getBodyBlock();
    if (!body)
      continue;
    for (const vek::PortInfo &port : module.getPortList()) {
      if (!port.isInput())
        continue;
      // Only a port that the lowering turns into wires is read here; the
      // others it keeps, or refuses for reasons of their own.
      Type type = lookThroughChannelAliases(port.type);
      auto array = dyn_cast<vek::ArrayType>(type);
      auto channel =
          dyn_cast<ChannelType>(array ? array.getElementType() : type);
      if (!channel || !getProtocol(channel.getSignaling()) ||
          (array && (!array.hasConstantSize() || array.getNumElements() == 0)))
        continue;
      if (failed(checkInputConsumers(module, port,
                                     body->getArgument(port.argNum),
                                     static_cast<bool>(array), channels)))
        result = failure();
    }
  }
  return result;
}

//===----------------------------------------------------------------------===//
// Aliases
//===----------------------------------------------------------------------===//

namespace {
/// Replaces the aliases that hold a channel or a bundle at any depth, the data
/// of channels included, so that each wrap and unwrap sees the same types on
/// both of its sides.
struct ChannelAliasReplacer : AttrTypeReplacer {
  // The bundle replacement calls back into this object.
  ChannelAliasReplacer(const ChannelAliasReplacer &) = delete;
  ChannelAliasReplacer() {
    addReplacement([](vek::TypeAliasType alias) -> std::optional<Type> {
      if (!holdsChannel(alias.getInnerType()))
        return std::nullopt;
      return alias.getCanonicalType();
    });
    // A bundle does not show its channels to the replacer, so they are
    // replaced here, in step with the channels packed into it and unpacked
    // from it.
    addReplacement([this](ChannelBundleType bundle)
                       -> std::optional<std::pair<Type, WalkResult>> {
      auto channels =
          llvm::map_to_vector(bundle.getChannels(), [&](BundledChannel member) {
            member.type = cast<ChannelType>(replace(member.type));
            return member;
          });
      return std::make_pair(ChannelBundleType::get(bundle.getContext(),
                                                   channels,
                                                   bundle.getResettable()),
                            WalkResult::skip());
    });
  }
};
} // namespace

Type ryl::detail::lookThroughChannelAliases(Type type) {
  return ChannelAliasReplacer().replace(type);
}

namespace {
/// Finds the channels whose data hides a channel or a bundle behind an alias,
/// and remembers the answer for each type. On a port such a channel cannot be
/// lowered: its data would become a port of its own that is a channel, which
/// has no wires to become.
class HiddenChannelFinder {
public:
  bool inType(Type type) {
    auto [entry, isNew] = known.try_emplace(type, false);
    if (isNew)
      entry->second = search(type);
    return entry->second;
  }

  /// Reports the first port of `op`, a module or an instance, whose type has
  /// such a channel. Elsewhere the alias is replaced like any other, on every
  /// side of each operation and in bundles too.
  LogicalResult check(Operation *op) {
    static constexpr StringLiteral problem =
        " has a channel whose data holds a channel or a bundle behind an "
        "alias, which the port lowering cannot look through";
    if (auto module = dyn_cast<vek::VEKModuleLike>(op)) {
      SmallVector<Location> locs = module.getAllPortLocs();
      for (auto [i, port] :
           llvm::enumerate(module.getVEKModuleType().getPorts())) {
        if (!inType(port.type))
          continue;
        // A module without a location for each port is reported as a whole.
        Location loc = op->getLoc();
        if (i < locs.size() && !isa<UnknownLoc>(locs[i]))
          loc = locs[i];
        return emitError(loc) << "port '" << port.name.getValue()
                              << "' of type " << port.type << problem;
      }
    } else if (isa<vek::InstanceOp>(op)) {
      for (Type type : llvm::concat<const Type>(op->getOperandTypes(),
                                                op->getResultTypes()))
        if (inType(type))
          return op->emitError() << type << problem;
    }
    return success();
  }

private:
  static bool hidesChannel(Type data) {
    AttrTypeWalker walker;
    walker.addWalk([](vek::TypeAliasType alias) {
      return holdsChannel(alias.getInnerType()) ? WalkResult::interrupt()
                                                : WalkResult::advance();
    });
    return walker.walk(data).wasInterrupted();
  }

  static bool search(Type type) {
    AttrTypeWalker walker;
    walker.addWalk([](Type part) {
      bool hides = false;
      if (auto channel = dyn_cast<ChannelType>(part))
        hides = hidesChannel(channel.getInner());
      else if (auto bundle = dyn_cast<ChannelBundleType>(part))
        hides = llvm::any_of(bundle.getChannels(), [](BundledChannel member) {
          return hidesChannel(member.type.getInner());
        });
      return hides ? WalkResult::interrupt() : WalkResult::advance();
    });
    return walker.walk(type).wasInterrupted();
  }

  DenseMap<Type, bool> known;
};
} // namespace

LogicalResult ryl::detail::lookThroughChannelAliases(ModuleOp top) {
  HiddenChannelFinder hidden;
  WalkResult checked = top.walk([&](Operation *op) {
    return failed(hidden.check(op)) ? WalkResult::interrupt()
                                    : WalkResult::advance();
  });
  if (checked.wasInterrupted())
    return failure();

  ChannelAliasReplacer replacer;
  top.walk([&](Operation *op) {
    // The port types of a module are among its attributes. Other attributes
    // stay as they are: a record describes the alias that the designer wrote.
    replacer.replaceElementsIn(op, /*replaceAttrs=*/isa<vek::VEKModuleLike>(op),
                               /*replaceLocs=*/false, /*replaceTypes=*/true);
  });
  (void)eraseUnnamedChannelDecls(top);
  return success();
}

SmallVector<NamedChannelDecl>
ryl::detail::eraseUnnamedChannelDecls(ModuleOp top) {
  // Each declaration as an alias names it, `@scope::@decl`.
  SmallVector<NamedChannelDecl> decls;
  DenseMap<SymbolRefAttr, unsigned> byName;
  for (auto scope : top.getOps<vek::TypeScopeOp>()) {
    for (auto decl : scope.getOps<vek::TypedeclOp>()) {
      if (!holdsChannel(decl.getType()))
        continue;
      auto name = SymbolRefAttr::get(scope.getSymNameAttr(),
                                     {FlatSymbolRefAttr::get(decl)});
      byName[name] = decls.size();
      decls.push_back({decl, nullptr});
    }
  }
  if (decls.empty())
    return {};

  // An alias is a symbol reference inside a type. The walker visits each type
  // and attribute once, which is enough to find a first user.
  Operation *current = nullptr;
  SmallVector<unsigned> named;
  AttrTypeWalker walker;
  walker.addWalk([&](SymbolRefAttr ref) {
    auto it = byName.find(ref);
    if (it != byName.end() && !decls[it->second].namer) {
      decls[it->second].namer = current;
      named.push_back(it->second);
    }
  });
  auto visit = [&](Operation *op) {
    current = op;
    walker.walk(op->getAttrDictionary());
    for (Type type : op->getResultTypes())
      walker.walk(type);
    for (Region &region : op->getRegions())
      for (Block &block : region)
        for (BlockArgument arg : block.getArguments())
          walker.walk(arg.getType());
  };
  top.walk([&](Operation *op) {
    auto decl = dyn_cast<vek::TypedeclOp>(op);
    if (!decl || !holdsChannel(decl.getType()))
      visit(op);
  });
  // A declaration that is named keeps named the ones that its type names.
  for (size_t i = 0; i != named.size(); ++i)
    visit(decls[named[i]].decl);

  SmallVector<NamedChannelDecl> kept;
  for (NamedChannelDecl &entry : decls) {
    if (entry.namer)
      kept.push_back(entry);
    else
      entry.decl.erase();
  }
  return kept;
}
