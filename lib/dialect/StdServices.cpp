//===- StdServices.cpp - The ports of the standard services ---------------===//

#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

namespace {
/// The vocabulary in which the ports below are written.
class PortBuilder {
public:
  // The declaration's symbol name becomes the service half of the reference that `port` builds for
  // each port.
  explicit PortBuilder(SymbolOpInterface decl)
      : builder(decl.getContext()), service(decl.getNameAttr()) {}

  // The null reset attribute leaves the bundle unmarked. Channel order is kept as given and is
  // part of the bundle type.
  ServicePortInfo port(StringRef name, ArrayRef<BundledChannel> channels) {
    return {vek::InnerRefAttr::get(service, builder.getStringAttr(name)),
            ChannelBundleType::get(builder.getContext(), channels,
                                   /*resettable=*/{})};
  }

  // Directions are named from the client's side: `to` is data the client receives, `from` is data
  // it sends.
  BundledChannel toClient(StringRef name, Type data) {
    return channel(name, ChannelDirection::to, data);
  }
  BundledChannel fromClient(StringRef name, Type data) {
    return channel(name, ChannelDirection::from, data);
  }

  // Used where the declaration leaves the payload type open.
  Type any() { return AnyType::get(builder.getContext()); }
  // Signless, and therefore a different type from `ui` of the same width: `i(32)` and `ui(32)` do
  // not compare equal.
  Type i(unsigned width) { return builder.getIntegerType(width); }
  Type ui(unsigned width) {
    return builder.getIntegerType(width, /*isSigned=*/false);
  }
  // The order of `list` is the order of the struct's elements, so swapping two entries gives a
  // different type.
  Type fields(ArrayRef<std::pair<StringRef, Type>> list) {
    SmallVector<vek::StructField> elements;
    for (auto [name, type] : list)
      elements.push_back({builder.getStringAttr(name), type});
    return vek::StructType::get(builder.getContext(), elements);
  }

private:
  BundledChannel channel(StringRef name, ChannelDirection direction,
                         Type data) {
    return {builder.getStringAttr(name), direction,
            ChannelType::get(builder.getContext(), data)};
  }

  Builder builder;
  StringAttr service;
};
} // namespace

using PortInfos = SmallVectorImpl<ServicePortInfo>;

// Each port has a single channel, so neither direction gets a reply.
void ChannelServiceDeclOp::getPortList(PortInfos &ports) {
  PortBuilder b(*this);
  ports.push_back(b.port("to_host", {b.fromClient("data", b.any())}));
  ports.push_back(b.port("from_host", {b.toClient("data", b.any())}));
}

// The client is the caller here: it sends `arg` and waits for `result`.
void CallServiceDeclOp::getPortList(PortInfos &ports) {
  PortBuilder b(*this);
  ports.push_back(b.port(
      "call", {b.fromClient("arg", b.any()), b.toClient("result", b.any())}));
}

// Same port and channel names as the call service with both directions turned round, because here
// the client is the one being called.
void FuncServiceDeclOp::getPortList(PortInfos &ports) {
  PortBuilder b(*this);
  ports.push_back(b.port(
      "call", {b.toClient("arg", b.any()), b.fromClient("result", b.any())}));
}

void MMIOServiceDeclOp::getPortList(PortInfos &ports) {
  PortBuilder b(*this);
  Type offset = b.ui(32), word = b.i(64);
  Type cmd = b.fields({{"write", b.i(1)}, {"offset", offset}, {"data", word}});
  // Both ports answer with this same channel, so a command with `write` set still has a `data`
  // reply. The command itself is 1 + 32 + 64 = 97 bits of payload.
  BundledChannel reply = b.fromClient("data", word);
  ports.push_back(b.port("read", {b.toClient("offset", offset), reply}));
  ports.push_back(b.port("read_write", {b.toClient("cmd", cmd), reply}));
}

// The `i0` request carries no data; its arrival alone asks the client for a value.
void TelemetryServiceDeclOp::getPortList(PortInfos &ports) {
  PortBuilder b(*this);
  ports.push_back(b.port(
      "report", {b.toClient("get", b.i(0)), b.fromClient("data", b.any())}));
}

ServicePortInfo HostMemServiceDeclOp::writePortInfo() {
  PortBuilder b(*this);
  // One type serves both the request and the acknowledgement, which keeps the two tags the same
  // width.
  Type tag = b.ui(8);
  Type req = b.fields({{"address", b.ui(64)}, {"tag", tag}, {"data", b.any()}});
  return b.port("write", {b.fromClient("req", req), b.toClient("ackTag", tag)});
}

ServicePortInfo HostMemServiceDeclOp::readPortInfo() {
  PortBuilder b(*this);
  Type tag = b.ui(8);
  Type req = b.fields({{"address", b.ui(64)}, {"tag", tag}});
  // The response is a struct because the tag has to travel with its data; the write port returns
  // the tag alone.
  Type resp = b.fields({{"tag", tag}, {"data", b.any()}});
  return b.port("read", {b.fromClient("req", req), b.toClient("resp", resp)});
}

void HostMemServiceDeclOp::getPortList(PortInfos &ports) {
  ports.append({writePortInfo(), readPortInfo()});
}

// Unlike the host memory ports, the types here are concrete: they come from the declaration's own
// address width and element type.
ServicePortInfo RandomAccessMemoryDeclOp::writePortInfo() {
  PortBuilder b(*this);
  Type req = b.fields(
      {{"address", b.ui(getAddressWidth())}, {"data", getInnerType()}});
  // There is no tag to return, so the acknowledgement is an `i0` that only signals completion.
  return b.port("write", {b.fromClient("req", req), b.toClient("ack", b.i(0))});
}

ServicePortInfo RandomAccessMemoryDeclOp::readPortInfo() {
  PortBuilder b(*this);
  // The address is the whole request and is sent bare, without a struct around it.
  return b.port("read", {b.fromClient("address", b.ui(getAddressWidth())),
                         b.toClient("data", getInnerType())});
}

void RandomAccessMemoryDeclOp::getPortList(PortInfos &ports) {
  ports.append({writePortInfo(), readPortInfo()});
}
