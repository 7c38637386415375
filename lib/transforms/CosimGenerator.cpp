//===- CosimGenerator.cpp - Services that end at a simulation host --------===//

#include "Generators.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

static constexpr StringLiteral cycleCounterName = "Cosim_CycleCount";
static constexpr StringLiteral frequencyParameter = "CORE_CLOCK_FREQUENCY_HZ";

//===----------------------------------------------------------------------===//
// Clients
//===----------------------------------------------------------------------===//

static LogicalResult checkClient(ServiceImplementReqOp req,
                                 ServiceImplementConnReqOp request) {
  llvm::SmallDenseSet<StringAttr> names;
  for (auto [name, direction, type] : request.getType().getChannels()) {
    if (!names.insert(name).second)
      return refuseRequest(req, request)
             << "a bundle that repeats the channel name " << name;
    // An endpoint moves the data at the handshake, and so does a buffer.
    if (type.getDataDelay() != 0)
      return refuseRequest(req, request)
             << "channel " << name
             << ": a cosimulation endpoint needs zero data delay";
  }
  return success();
}

/// Returns `a[1].b.channel` for the path a[1], b.
static StringAttr getEndpointID(ArrayAttr path, StringRef channel) {
  std::string id;
  llvm::raw_string_ostream os(id);
  auto printAppID = [&](AppIDAttr appID) {
    os << appID.getName().getValue();
    if (std::optional<uint64_t> index = appID.getIndex())
      os << '[' << *index << ']';
  };
  llvm::interleave(path.getAsRange<AppIDAttr>(), os, printAppID, ".");
  os << '.' << channel;
  return StringAttr::get(path.getContext(), id);
}

/// Returns the type that an endpoint has for the channel `type`.
static ChannelType asValidReady(ChannelType type) {
  return ChannelType::get(type.getContext(), type.getInner(),
                          ChannelSignaling::ValidReady, type.getDataDelay());
}

/// Connects one client to the host and adds it to `record`. Returns its bundle.
///
///   [from_host] -> [buffer] -> to channel ---> [pack] -> client
///     [to_host] <- [buffer] <- from channel <-
///
/// A buffer appears only for a channel that is not valid-ready.
static Value connectClient(ServiceImplementReqOp req,
                           ServiceImplementConnReqOp request,
                           ServiceImplRecordOp record) {
  ImplicitLocOpBuilder builder(request.getLoc(), req);
  Value clk = req.getInputs()[0], rst = req.getInputs()[1];
  auto adapt = [&](Value channel, ChannelType type) -> Value {
    if (channel.getType() == type)
      return channel;
    return ChannelBufferOp::create(builder, type, clk, rst, channel,
                                   builder.getI64IntegerAttr(1), /*name=*/{});
  };

  SmallVector<NamedAttribute> assignments;
  auto assignEndpoint = [&](StringAttr channel) {
    StringAttr id = getEndpointID(request.getRelativeAppIDPath(), channel);
    assignments.emplace_back(
        channel, builder.getDictionaryAttr(
                     {{"name", id}, {"type", builder.getStringAttr("cosim")}}));
    return id;
  };

  ChannelBundleType bundle = request.getType();
  SmallVector<Value> toClient;
  for (BundledChannel channel : bundle.getChannels(ChannelDirection::to)) {
    Value fromHost =
        CosimFromHostEndpointOp::create(builder, asValidReady(channel.type),
                                        clk, rst, assignEndpoint(channel.name));
    toClient.push_back(adapt(fromHost, channel.type));
  }

  auto pack = PackBundleOp::create(builder, req.getLoc(), bundle, toClient);
  for (auto [channel, fromClient] :
       llvm::zip_equal(bundle.getChannels(ChannelDirection::from),
                       pack.getFromChannels())) {
    Value toHost = adapt(fromClient, asValidReady(channel.type));
    CosimToHostEndpointOp::create(builder, clk, rst, toHost,
                                  assignEndpoint(channel.name));
  }

  builder.setInsertionPointToEnd(&record.getReqDetails().front());
  ServiceImplClientRecordOp::create(
      builder, request.getRelativeAppIDPath(), request.getServicePort(), bundle,
      builder.getDictionaryAttr(assignments), /*implDetails=*/{});
  return pack.getBundle();
}

//===----------------------------------------------------------------------===//
// The cycle counter
//===----------------------------------------------------------------------===//

/// Returns the symbol that has the cycle counter's name, or null. This runs for
/// every service instance, so it searches from both ends: our own declaration
/// stands at the end, and a designer's usually at the start or, once used, at
/// the end as well.
static Operation *findCycleCounter(ModuleOp top) {
  auto name = StringAttr::get(top.getContext(), cycleCounterName);
  Block &body = *top.getBody();
  for (auto [first, last] : llvm::zip(body, llvm::reverse(body)))
    for (Operation *op : {&last, &first})
      if (op->getAttr(SymbolTable::getSymbolAttrName()) == name)
        return op;
  return nullptr;
}

/// Returns the ports of the cycle counter: the clock and the reset.
static SmallVector<vek::ModulePort, 2> getCycleCounterPorts(Builder &builder) {
  return {vek::inputPort(builder.getStringAttr("clk"),
                         builder.getType<plim::ClockType>()),
          vek::inputPort(builder.getStringAttr("rst"), builder.getI1Type())};
}

/// Checks that the design's own cycle counter takes the clock and the reset,
/// under whatever names.
static LogicalResult checkCycleCounter(ServiceImplementReqOp req,
                                       vek::VEKModuleExternOp counter) {
  Builder builder(req.getContext());
  SmallVector<vek::ModulePort, 2> expected = getCycleCounterPorts(builder);
  ArrayRef<vek::ModulePort> ports = counter.getModuleType().getPorts();
  bool takes = ports.size() == expected.size();
  for (auto [port, wanted] : llvm::zip(ports, expected))
    takes &= port.dir == wanted.dir && port.type == wanted.type;
  if (takes)
    return success();

  InFlightDiagnostic diag = req.emitOpError();
  diag.attachNote(counter.getLoc()) << "existing symbol here";
  return diag << "symbol '" << cycleCounterName
              << "' must have the ports of the cycle counter, under any names: "
              << vek::ModuleType::get(req.getContext(), expected);
}

static vek::VEKModuleExternOp declareCycleCounter(ModuleOp top, Location loc) {
  auto builder = ImplicitLocOpBuilder::atBlockEnd(loc, top.getBody());
  SmallVector<vek::PortInfo, 2> ports;
  for (const vek::ModulePort &port : getCycleCounterPorts(builder))
    ports.push_back({port});
  auto frequency =
      vek::ParamDeclAttr::get(frequencyParameter, builder.getI64Type());
  return vek::VEKModuleExternOp::create(
      builder, builder.getStringAttr(cycleCounterName), ports, cycleCounterName,
      builder.getArrayAttr({frequency}));
}

static void instantiateCycleCounter(ServiceImplementReqOp req,
                                    vek::VEKModuleExternOp module) {
  auto attr = req->getAttrOfType<IntegerAttr>("ryl.core_clock_frequency_hz");
  uint64_t hertz =
      attr && attr.getType().isUnsignedInteger(64) ? attr.getUInt() : 0;

  ImplicitLocOpBuilder builder(req.getLoc(), req);
  auto frequency = vek::ParamDeclAttr::get(frequencyParameter,
                                           builder.getI64IntegerAttr(hertz));
  vek::InstanceOp::create(
      builder, module, builder.getStringAttr("__cycle_counter"),
      req.getInputs().take_front(2), builder.getArrayAttr({frequency}));
}

/// Checks that the cycle counter can stand where `req` does. An instance in a
/// pure module takes only channels and the module's inputs, and the counter
/// takes the clock and the reset of the service instance.
static LogicalResult checkCycleCounterInputs(ServiceImplementReqOp req) {
  if (!isa<RYLPureModuleOp>(req->getParentOp()))
    return success();
  static constexpr StringLiteral names[] = {"clock", "reset"};
  for (auto [input, what] : llvm::zip(req.getInputs(), names)) {
    if (input.getDefiningOp<RYLPureModuleInputOp>())
      continue;
    InFlightDiagnostic diag = req.emitOpError()
                              << "'cosim' in a pure module needs a " << what
                              << " that is an input of the module, for its "
                                 "cycle counter";
    if (Operation *source = input.getDefiningOp())
      diag.attachNote(source->getLoc()) << "the " << what << " comes from here";
    return diag;
  }
  return success();
}

//===----------------------------------------------------------------------===//
// The generator
//===----------------------------------------------------------------------===//

LogicalResult
ryl::detail::instantiateCosimEndpointOps(ServiceImplementReqOp req,
                                         ServiceDeclOpInterface,
                                         ServiceImplRecordOp record) {
  if (DictionaryAttr opts = req.getImplOptsAttr(); opts && !opts.empty())
    return req.emitOpError("did not recognize option name ")
           << opts.begin()->getName();
  if (failed(checkClockedInstance(req)) || failed(checkCycleCounterInputs(req)))
    return failure();
  SmallVector<ServiceImplementConnReqOp> requests = req.getRequests();
  for (ServiceImplementConnReqOp request : requests)
    if (failed(checkClient(req, request)))
      return failure();
  if (failed(checkBundleUses(req)))
    return failure();

  auto top = req->getParentOfType<ModuleOp>();
  Operation *counter = findCycleCounter(top);
  if (counter && !isa<vek::VEKModuleExternOp>(counter)) {
    InFlightDiagnostic diag = req.emitOpError();
    diag.attachNote(counter->getLoc()) << "existing symbol here";
    return diag << "symbol '" << cycleCounterName
                << "' already exists but is not a vek.module.extern";
  }
  if (counter &&
      failed(checkCycleCounter(req, cast<vek::VEKModuleExternOp>(counter))))
    return failure();

  // A declaration deep inside the design would make every search long.
  Block &body = *top.getBody();
  if (counter && counter != &body.front())
    counter->moveBefore(&body, body.end());

  record.setIsEngine(true);
  for (auto [request, result] : llvm::zip_equal(requests, req.getResults()))
    result.replaceAllUsesWith(connectClient(req, request, record));
  instantiateCycleCounter(req, counter
                                   ? cast<vek::VEKModuleExternOp>(counter)
                                   : declareCycleCounter(top, req.getLoc()));
  req.erase();
  return success();
}
