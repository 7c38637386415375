//===- MemoryGenerator.cpp - Memories made of registers -------------------===//

#include "Generators.h"
#include "PassSupport.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

/// A request can match its port in more ways than the memory can serve it: the
/// wires below are right only for the port's very own channels.
static LogicalResult checkClient(ServiceImplementReqOp req,
                                 ServiceImplementConnReqOp request,
                                 RandomAccessMemoryDeclOp decl) {
  StringAttr portName = request.getServicePort().getName();
  FailureOr<ServicePortInfo> port = decl.getPortInfo(portName);
  if (failed(port))
    return refuseRequest(req, request) << "port " << portName;

  ArrayRef<BundledChannel> offered = port->type.getChannels();
  ArrayRef<BundledChannel> requested = request.getType().getChannels();
  if (!std::is_permutation(offered.begin(), offered.end(), requested.begin(),
                           requested.end()))
    return refuseRequest(req, request)
           << "this request for port " << portName
           << "; its channels must be exactly those of " << port->type;
  return success();
}

static LogicalResult checkMemory(ServiceImplementReqOp req,
                                 ServiceDeclOpInterface service) {
  if (!service)
    return req.emitOpError(
        "Must specify a service declaration to use 'zov_mem'.");
  auto decl = dyn_cast<RandomAccessMemoryDeclOp>(*service);
  if (!decl)
    return req.emitOpError("'zov_mem' implementation type can only be used to "
                           "implement RandomAccessMemory declarations");
  if (req.getInputs().size() != 2)
    return req.emitOpError("Implementation requires clk and rst operands");
  if (failed(checkClockedInstance(req)))
    return failure();

  if (int64_t depth = decl.getDepthAttr().getInt(); depth < 1)
    return req.emitOpError("'zov_mem' needs a depth of at least 1, not ")
           << depth;
  if (isa<RYLPureModuleOp>(req->getParentOp()))
    return req.emitOpError("'zov_mem' cannot build its logic in a pure module");
  for (ServiceImplementConnReqOp request : req.getRequests())
    if (failed(checkClient(req, request, decl)))
      return failure();
  return checkBundleUses(req);
}

namespace {
/// Builds one memory, port by port.
class MemoryBuilder {
public:
  MemoryBuilder(ServiceImplementReqOp req, RandomAccessMemoryDeclOp decl);

  /// Each of these returns the bundle for the client.
  Value addWritePort(ChannelBundleType type);
  Value addReadPort(ChannelBundleType type);

  /// Builds the process that carries out the writes. Of two to one address in
  /// the same cycle, the later port's wins.
  void finish();

private:
  /// A request channel and its reply.
  struct Exchange {
    Value bundle;
    Value request;
    Value requestValid;
    Value replyReady;
  };

  struct Write {
    Value go;
    Value address;
    Value data;
  };

  /// The request is taken while `requestReady` is high, or while the reply is
  /// taken if that is null.
  Exchange addExchange(ChannelBundleType type, Value reply, Value replyValid,
                       Value requestReady = {});
  Value getWord(Value address);

  ImplicitLocOpBuilder builder;
  BackedgeBuilder backedges;
  RandomAccessMemoryDeclOp decl;
  Value clk, rst;
  Value noData, zero;
  Value memory;
  SmallVector<Write> writes;
};
} // namespace

MemoryBuilder::MemoryBuilder(ServiceImplementReqOp req,
                             RandomAccessMemoryDeclOp decl)
    : builder(req.getLoc(), req), backedges(builder, req.getLoc()), decl(decl),
      clk(req.getInputs()[0]), rst(req.getInputs()[1]) {
  noData = vek::ConstantOp::create(builder, builder.getIntegerType(0), 0);
  zero = createBit(builder, builder.getLoc(), false);
  memory = zov::RegOp::create(
      builder,
      vek::UnpackedArrayType::get(decl.getInnerType(), decl.getDepth()),
      decl.getSymNameAttr());
}

MemoryBuilder::Exchange MemoryBuilder::addExchange(ChannelBundleType type,
                                                   Value reply,
                                                   Value replyValid,
                                                   Value requestReady) {
  auto wrap = WrapValidReadyOp::create(builder, reply, replyValid);
  auto pack = PackBundleOp::create(builder, type, wrap.getChanOutput());
  if (!requestReady)
    requestReady = wrap.getReady();
  auto unwrap = UnwrapValidReadyOp::create(
      builder, pack.getFromChannels().front(), requestReady);
  return {pack.getBundle(), unwrap.getRawOutput(), unwrap.getValid(),
          wrap.getReady()};
}

Value MemoryBuilder::getWord(Value address) {
  Value index = vek::BitcastOp::create(
      builder, builder.getIntegerType(decl.getAddressWidth()), address);
  return zov::ArrayIndexInOutOp::create(builder, memory, index);
}

/// A write is taken unless the acknowledgement of the last one is still
/// waiting to be taken; the acknowledgement comes in the next cycle and stays
/// until it is taken:
///
///   waiting = done and not ackReady
///   ready   = not waiting
///   go      = valid and ready
///   done   <= go or waiting
///
/// So a client may raise ackReady only once it sees the acknowledgement, and
/// one that is always ready writes in every cycle. The `or` is an xor, as `go`
/// needs `not waiting`.
Value MemoryBuilder::addWritePort(ChannelBundleType type) {
  Backedge done = backedges.get(builder.getI1Type());
  Backedge ready = backedges.get(builder.getI1Type());
  auto [bundle, request, valid, ackReady] =
      addExchange(type, noData, done, ready);
  Value address = vek::StructExtractOp::create(builder, request, "address");
  Value data = vek::StructExtractOp::create(builder, request, "data");

  Value notAckReady =
      gald::createOrFoldNot(builder, builder.getLoc(), ackReady);
  Value waiting = gald::AndOp::create(builder, done, notAckReady);
  ready.setValue(gald::createOrFoldNot(builder, builder.getLoc(), waiting));
  Value go = gald::AndOp::create(builder, valid, ready);
  zov::setNameHint(go, "write_go");
  writes.push_back({go, address, data});

  Value next = gald::XorOp::create(builder, go, waiting);
  done.setValue(plim::CompRegOp::create(builder, next, clk, rst, zero,
                                        builder.getStringAttr("write_done")));
  return bundle;
}

/// A read is answered in the same cycle: the data is valid while the address
/// is, and the address is taken when the data is. As the data's valid waits
/// for nothing, a client may raise its ready once it sees the data.
Value MemoryBuilder::addReadPort(ChannelBundleType type) {
  Backedge valid = backedges.get(builder.getI1Type());
  Backedge data = backedges.get(decl.getInnerType());
  Exchange read = addExchange(type, data, valid);
  data.setValue(zov::ReadInOutOp::create(builder, getWord(read.request)));
  valid.setValue(read.requestValid);
  return read.bundle;
}

void MemoryBuilder::finish() {
  Value clock = plim::FromClockOp::create(builder, clk);
  auto rising = zov::EventControl::PosEdge;
  auto process = zov::AlwaysFFOp::create(
      builder, rising, clock, zov::ResetType::Sync,
      zov::EventControlAttr::get(builder.getContext(), rising), rst);
  builder.createBlock(&process.getBodyRegion());

  for (auto [go, address, data] : writes) {
    OpBuilder::InsertionGuard guard(builder);
    builder.createBlock(&zov::IfOp::create(builder, go).getBodyRegion());
    zov::PAssignOp::create(builder, getWord(address), data);
  }
}

LogicalResult
ryl::detail::instantiateSystemVerilogMemory(ServiceImplementReqOp req,
                                            ServiceDeclOpInterface decl,
                                            ServiceImplRecordOp) {
  if (failed(checkMemory(req, decl)))
    return failure();

  MemoryBuilder memory(req, cast<RandomAccessMemoryDeclOp>(*decl));
  for (auto [request, result] :
       llvm::zip_equal(req.getRequests(), req.getResults()))
    result.replaceAllUsesWith(request.getServicePort().getName() == "write"
                                  ? memory.addWritePort(request.getType())
                                  : memory.addReadPort(request.getType()));
  memory.finish();
  req.erase();
  return success();
}
