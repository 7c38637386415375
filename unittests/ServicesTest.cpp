//===- ServicesTest.cpp - Port lists and type matching --------------------===//

#include "IRTest.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using ServicesTest = IRTest;

/// Returns the ports as `port(channel direction data-type, ...)`, a line each.
static std::string describePorts(ServiceDeclOpInterface decl) {
  std::string text;
  llvm::raw_string_ostream os(text);
  SmallVector<ServicePortInfo> ports;
  decl.getPortList(ports);
  for (auto [port, bundle] : ports) {
    // EXPECT failures are non-fatal, so a wrong symbol reference is reported while the rest of the
    // list is still rendered for the caller's comparison.
    EXPECT_EQ(port.getModuleRef(), SymbolRefAttr::get(decl));
    EXPECT_FALSE(bundle.getResettable());
    os << port.getName().getValue() << '(';
    llvm::interleaveComma(bundle.getChannels(), os, [&](BundledChannel member) {
      Type data = member.type.getInner();
      // The text shows only the inner type, so this rebuilds a channel from that type alone and
      // requires equality. A channel with extra settings, such as a FIFO, would otherwise print
      // the same as a plain one.
      EXPECT_EQ(member.type, ChannelType::get(data.getContext(), data));
      os << member.name.getValue() << ' ' << member.direction << ' ' << data;
    });
    os << ")\n";
  }
  return text;
}

TEST_F(ServicesTest, PortLists) {
  // Expected strings are compared exactly, so port order, channel order, directions and the
  // newline after each port all count. The RAM row also ties the address type to the depth: 20
  // entries exceed 2^4 = 16 but fit in 2^5 = 32, hence ui5.
  const std::pair<StringRef, StringRef> cases[] = {
      {"ryl.service.std.channel @S",
       "to_host(data from !ryl.any)\nfrom_host(data to !ryl.any)\n"},
      {"ryl.service.std.call @S",
       "call(arg from !ryl.any, result to !ryl.any)\n"},
      {"ryl.service.std.func @S",
       "call(arg to !ryl.any, result from !ryl.any)\n"},
      {"ryl.service.std.mmio @S",
       "read(offset to ui32, data from i64)\n"
       "read_write(cmd to !vek.struct<write: i1, offset: ui32, data: i64>, "
       "data from i64)\n"},
      {"ryl.service.std.hostmem @S",
       "write(req from !vek.struct<address: ui64, tag: ui8, data: !ryl.any>, "
       "ackTag to ui8)\n"
       "read(req from !vek.struct<address: ui64, tag: ui8>, "
       "resp to !vek.struct<tag: ui8, data: !ryl.any>)\n"},
      {"ryl.service.std.telemetry @S",
       "report(get to i0, data from !ryl.any)\n"},
      {"ryl.mem.ram @S si4 x 20",
       "write(req from !vek.struct<address: ui5, data: si4>, ack to i0)\n"
       "read(address from ui5, data to si4)\n"},
  };
  for (auto [text, ports] : cases) {
    // Parsing comes first because the lookup below takes element 0 of the ops found, which
    // requires the text to yield at least one declaration.
    parse(text);
    EXPECT_EQ(describePorts(all<ServiceDeclOpInterface>()[0]), ports);
  }
}

TEST_F(ServicesTest, MemoryAddressWidths) {
  // The widths equal 64 minus the leading zeros of depth - 1, taken as unsigned 64-bit. For 1025,
  // 1024 needs 11 bits; for 0, the subtraction wraps to all ones, giving 64; for INT64_MIN it
  // leaves 63 one bits.
  const std::pair<int64_t, unsigned> cases[] = {
      {0, 64},    {1, 0},   {2, 1},         {1024, 10},
      {1025, 11}, {-1, 64}, {INT64_MIN, 63}};
  for (auto [depth, width] : cases) {
    parse("ryl.mem.ram @S i8 x " + std::to_string(depth));
    EXPECT_EQ(all<RandomAccessMemoryDeclOp>()[0].getAddressWidth(), width);
  }
}

TEST_F(ServicesTest, TypeMatching) {
  // Matching is directional: !ryl.any is a wildcard in the port type only, including when nested,
  // so swapping a row's two types can change its result. Aliases and windows are likewise looked
  // through when the port has them, but not when only the request does.
  const struct {
    StringRef port, request;
    bool matches;
  } cases[] = {
      {"i8", "i8", true},
      {"i8", "ui8", false},
      {"!ryl.any", "i8", true},
      {"i8", "!ryl.any", false},
      {"!ryl.channel<!ryl.any>", "!ryl.channel<i8, FIFO(2)>", true},
      {"!ryl.channel<!ryl.any>", "i8", false},
      {"!vek.struct<a: !ryl.any>", "!vek.struct<a: i8>", true},
      {"!vek.struct<a: !ryl.any>", "!vek.struct<b: i8>", false},
      {"!vek.struct<a: !ryl.any>", "!vek.struct<a: i8, b: i8>", false},
      {"!vek.array<!ryl.any, 2>", "!vek.array<i8, 2>", true},
      {"!vek.array<!ryl.any, 2>", "!vek.array<i8, 3>", false},
      {"!vek.union<a: !ryl.any at 1>", "!vek.union<a: i8 at 1>", true},
      {"!vek.union<a: !ryl.any at 1>", "!vek.union<a: i8>", false},
      {"!ryl.list<!ryl.any>", "!ryl.list<i8>", true},
      {"!ryl.list<i4>", "!ryl.list<i8>", false},
      {R"(!ryl.window<"a", !vek.struct<>, []>)", "!vek.struct<>", true},
      {R"(!ryl.window<"a", !vek.struct<>, []>)",
       R"(!ryl.window<"b", !vek.struct<>, []>)", true},
      {"!vek.struct<>", R"(!ryl.window<"a", !vek.struct<>, []>)", false},
      {"!vek.alias<@a, !vek.alias<@b, i8>>", "i8", true},
      {"!vek.alias<@a, i8>", "!vek.alias<@b, i8>", true},
      {"i8", "!vek.alias<@a, i8>", false},
      {"!vek.unpacked_array<!ryl.any, 2>", "!vek.unpacked_array<i8, 2>", false},
  };
  // The port must be the first argument. Both type strings are streamed into the failure message
  // because every row shares this one assertion.
  for (auto [port, request, matches] : cases)
    EXPECT_EQ(checkInnerTypeMatch(type(port), type(request)), matches)
        << port.str() << " against " << request.str();
}
