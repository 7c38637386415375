//===- DialectTest.cpp - Queries on types and operations ------------------===//

#include "IRTest.h"
#include "mlir/IR/Verifier.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using DialectTest = IRTest;

// Checks queries on the dialect's types, attributes and operations, mostly on IR parsed from short
// texts. The tests share the IRTest fixture, which collects diagnostics and fails a test that
// leaves some behind, so a test that provokes an error must also take its message. Several cases
// cover edges: widths that overflow, a module without ports, a missing operand, and operations
// that lie in no block.
TEST_F(DialectTest, LoadsItsSiblings) {
  // The fixture loads RYLDialect alone, and getLoadedDialect does not load anything, so the other
  // dialects must have come in with it.
  for (StringRef name : {"plim", "vek", "zov", "gald"})
    EXPECT_TRUE(context.getLoadedDialect(name)) << name.str();
}

TEST_F(DialectTest, SnoopsAreNoConsumers) {
  parse(R"(
    vek.module @M(input %d: i8, input %v: i1) {
      %watched, %r0 = ryl.wrap.vr %d, %v : i8
      %0:2 = ryl.snoop.xact %watched : !ryl.channel<i8>
      %1:2 = ryl.unwrap.vr %watched, %v : i8
      %2:3 = ryl.snoop.vr %watched : !ryl.channel<i8>
      %idle, %r1 = ryl.wrap.vr %d, %v : i8
      %3:2 = ryl.snoop.xact %idle : !ryl.channel<i8>
    })");
  // `watched` has three uses, two of them snoops, so only the unwrap is left as a consumer. `idle`
  // is used by a snoop alone and counts as unconsumed.
  SmallVector<WrapValidReadyOp> wraps = all<WrapValidReadyOp>();
  auto watched = wraps[0].getChanOutput(), idle = wraps[1].getChanOutput();
  Operation *unwrap = all<UnwrapValidReadyOp>()[0];

  EXPECT_TRUE(ChannelType::hasOneConsumer(watched));
  EXPECT_FALSE(ChannelType::hasNoConsumers(watched));
  // Asserted rather than expected, since the next line dereferences the result.
  ASSERT_TRUE(ChannelType::getSingleConsumer(watched));
  EXPECT_EQ(ChannelType::getSingleConsumer(watched)->getOwner(), unwrap);
  ASSERT_EQ(ChannelType::getConsumers(watched).size(), 1u);
  EXPECT_EQ(ChannelType::getConsumers(watched)[0].get().getOwner(), unwrap);

  EXPECT_TRUE(ChannelType::hasNoConsumers(idle));
  EXPECT_FALSE(ChannelType::hasOneConsumer(idle));
  EXPECT_FALSE(ChannelType::getSingleConsumer(idle));
  EXPECT_TRUE(ChannelType::getConsumers(idle).empty());
}

// The expected width is -1 if a type has no fixed width, as with a list or a parameter for a size,
// and also if the sum does not fit into int64_t. An array of 2^63-1 bits would fit by itself, but
// the channel's control bits push it over.
TEST_F(DialectTest, BitWidths) {
  // A channel adds two control bits to its data, or one if it is ValidOnly: i8 gives 10 or 9. A
  // bundle adds up its channels whatever their direction: 10 + 3 = 13, and 5 more make 18. The
  // window holds four i16 items, 64 bits, plus 3. In the union, `b` ends at 6 + 4 = 10, beyond the
  // 8 bits of `a`.
  const std::pair<StringRef, int64_t> cases[] = {
      {"!ryl.channel<i8>", 10},
      {"!ryl.channel<i8, FIFO(3)>", 10},
      {"!ryl.channel<i8, ValidOnly>", 9},
      {"!ryl.channel<i0>", 2},
      {"!ryl.channel<!ryl.list<i8>>", -1},
      {"!ryl.channel<!vek.array<i1, 9223372036854775807>>", -1},
      {"!ryl.bundle<[]>", 0},
      {"!ryl.bundle<[!ryl.channel<i8> to a, !ryl.channel<i1, FIFO> from b]>",
       13},
      {"!ryl.bundle<[!ryl.channel<i8> to a, !ryl.channel<i1, FIFO> from b, "
       "!ryl.channel<i4, ValidOnly> to c]>",
       18},
      {"!ryl.bundle<[!ryl.channel<i8> to a, !ryl.channel<!ryl.any> to b]>", -1},
      {R"(!ryl.window<"w", !vek.struct<a: !ryl.list<i16>>, [<"", [<"a", 4>]>]>)",
       67},
      {R"(!ryl.window<"w", !vek.struct<a: !ryl.list<i16>>,
                     [<"", [<"a", 4611686018427387904>]>]>)",
       -1},
      {"!vek.union<a: i8, b: i4 at 6>", 10},
      {"!vek.union<a: i8 at 9223372036854775807>", -1},
      {"!vek.alias<@a::@b, !vek.unpacked_array<!plim.clock, 3>>", 3},
      {R"(!vek.array<i8, #vek.param_ref<"N", i32>>)", -1},
  };
  for (auto [text, width] : cases)
    EXPECT_EQ(vek::getBitWidth(type(text)), width) << text.str();
}

TEST_F(DialectTest, ReversedBundle) {
  auto bundle = cast<ChannelBundleType>(type(
      "!ryl.bundle<[!ryl.channel<i8> to a, !ryl.channel<i1> from b] reset>"));
  // Each channel's direction flips, while the order of the channels and the reset flag stay.
  EXPECT_EQ(bundle.getReversed(), type("!ryl.bundle<[!ryl.channel<i8> from a, "
                                       "!ryl.channel<i1> to b] reset>"));
}

TEST_F(DialectTest, ParentPath) {
  auto path = cast<AppIDPathAttr>(attr(R"(#ryl.appid_path<@T[<"a">, <"b">]>)"));
  // Each step drops the last component. The path with no components left is still an attribute,
  // and only its parent is null.
  EXPECT_EQ(path.getParent(), attr(R"(#ryl.appid_path<@T[<"a">]>)"));
  EXPECT_EQ(path.getParent().getParent(), attr("#ryl.appid_path<@T[]>"));
  EXPECT_FALSE(path.getParent().getParent().getParent());
}

TEST_F(DialectTest, UnitMaterializesAsTrue) {
  // An empty text gives an empty module, which serves as a place to insert the constant.
  parse("");
  auto builder = OpBuilder::atBlockEnd(design->getBody());
  // The i8 type passed along does not decide the result: a unit attribute becomes an i1 constant
  // with the value true.
  Operation *op = context.getLoadedDialect<RYLDialect>()->materializeConstant(
      builder, builder.getUnitAttr(), builder.getI8Type(), design->getLoc());
  EXPECT_EQ(cast<vek::ConstantOp>(op).getValueAttr(), attr("true"));
}

TEST_F(DialectTest, InferenceWithoutAnOperandFails) {
  SmallVector<Type> types;
  // Inference may run before an operation was verified, so an empty operand list has to end in an
  // error and not in a read past its end.
  EXPECT_TRUE(failed(SnoopValidReadyOp::inferReturnTypes(
      &context, UnknownLoc::get(&context), {}, {}, nullptr, {}, types)));
  EXPECT_EQ(takeMessages(), Messages{"operand #0 is missing"});
}

TEST_F(DialectTest, PureModuleHasNoPortsToChange) {
  parse(R"(ryl.pure_module @M { %0 = ryl.pure_module.input "a" : i1 })");
  vek::VEKModuleLike module = all<vek::VEKModuleLike>()[0];
  // The "a" input is an operation in the body and not a port, so the module type stays empty.
  EXPECT_EQ(module.getVEKModuleType(), type("!vek.module<>"));
  // SIZE_MAX stands for "no such port", whatever the index asked for.
  EXPECT_EQ(module.getPortIdForOutputId(5), SIZE_MAX);

  // The setters have nothing to change. They report that and return, and the messages are compared
  // below in the order of these calls.
  module.setAllPortAttrs({});
  module.removeAllPortAttrs();
  module.setAllPortLocsAttrs({});
  module.setVEKModuleType({});
  module.setAllPortNames({});
  EXPECT_EQ(
      takeMessages(),
      (Messages{"No ports for port attributes", "No ports for port attributes)",
                "No ports for port locations", "No ports for port types",
                "No ports for port naming"}));
  // Unlike the setters, getPort has no value to return and ends the process, so the check runs in
  // a child process.
  EXPECT_DEATH(module.getPort(0), "not supported");
}

TEST_F(DialectTest, RecordDetailsKeepTheFirstOfAName) {
  parse(R"(ryl.manifest.service_impl #ryl.appid<"a"> by "x" with {appID = 1})");
  ServiceImplRecordOp record = all<ServiceImplRecordOp>()[0];
  // Takes the block out of the details, so the dictionary has to be built without one;
  // clientDetails is then an empty list.
  record.getReqDetails().front().erase();
  // The record's own AppID and the extra entry share the key `appID`. The AppID is kept and the 1
  // is dropped, since a dictionary cannot hold a key twice.
  EXPECT_EQ(record.getDetailsAsDict(),
            attr(R"({appID = #ryl.appid<"a">, clientDetails = [],
                     serviceImplName = "x"})"));
}

TEST_F(DialectTest, InterfaceCheckIsPublic) {
  parse(R"(
    zov.interface @Bus {
      zov.signal @valid : i1
      zov.signal @ready : i1
      zov.signal @data : i8
      zov.modport @side inputs [] outputs []
    }
    vek.module @M() {})");
  // The check needs an operation to look up @Bus from and to report errors on. The implicit
  // terminator of @M serves for that.
  Operation *op = all<vek::OutputOp>()[0];
  auto modport = cast<zov::ModportType>(type("!zov.modport<@Bus::@side>"));

  // The data type i8 matches @data. The modport's empty signal lists do not matter to this check.
  EXPECT_TRUE(succeeded(verifyZOVInterface(
      op, modport, cast<ChannelType>(type("!ryl.channel<i8, FIFO>")))));
  EXPECT_TRUE(failed(verifyZOVInterface(
      op, modport, cast<ChannelType>(type("!ryl.channel<i16>")))));
  EXPECT_EQ(
      takeMessages(),
      Messages{"'vek.output' op Operation specifies '!ryl.channel<i16>' "
               "but type inside doesn't match interface data type 'i8'."});
}

// A wrap that no block holds yet, as a builder leaves it, verifies on its own.
TEST_F(DialectTest, DetachedWrapVerifies) {
  // Without an insertion point, the builder creates operations that belong to no block.
  mlir::OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  auto data =
      vek::ConstantOp::create(builder, loc, builder.getI8IntegerAttr(0));
  auto valid = vek::ConstantOp::create(builder, loc, builder.getBoolAttr(true));
  auto wrap = WrapValidReadyOp::create(builder, loc, data, valid);
  EXPECT_TRUE(succeeded(mlir::verify(wrap)));
  // No block owns these operations, so the test must free them. The wrap goes first because an
  // operation must not be erased while its results have uses.
  wrap->erase();
  valid->erase();
  data->erase();
}
