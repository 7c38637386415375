//===- PlatformTest.cpp - The sibling libraries ---------------------------===//

#include "IRTest.h"
#include "korvo/gald/Ops.h"
#include "korvo/vek/PortConverter.h"
#include "mlir/IR/Verifier.h"

using namespace mlir;
using namespace korvo;
using PlatformTest = ryl::IRTest;

namespace {
/// Splits an `i2` port into the `i1` ports `_hi` and `_lo`.
class SplitPort : public vek::PortConversion {
public:
  using PortConversion::PortConversion;

  void buildInputSignals() override {
    // Fills in `hi` and `lo`, whose positions mapInputSignals needs later for the instances.
    Value high = converter.createNewInput(origPort, "_hi", bit(), hi);
    Value low = converter.createNewInput(origPort, "_lo", bit(), lo);
    // An external module has ports but no body, so there are no uses to redirect.
    if (!body)
      return;
    // The joined value goes to the start of the body so that it comes before the uses it takes
    // over.
    auto builder = OpBuilder::atBlockBegin(body);
    body->getArgument(origPort.argNum)
        .replaceAllUsesWith(join(builder, high, low));
  }

  void buildOutputSignals() override {
    // Both values stay null for a module without a body, where nothing drives the new outputs.
    std::pair<Value, Value> bits;
    if (body) {
      auto builder = OpBuilder::atBlockTerminator(body);
      // For an output, argNum counts the operands of the terminator, which still has its old
      // operands at this point. The split is placed in front of it.
      bits = split(builder, body->back().getOperand(origPort.argNum));
    }
    converter.createNewOutput(origPort, "_hi", bit(), bits.first, hi);
    converter.createNewOutput(origPort, "_lo", bit(), bits.second, lo);
  }

  void mapInputSignals(OpBuilder &builder, Operation *, Value instValue,
                       SmallVectorImpl<Value> &operands,
                       ArrayRef<Backedge>) override {
    // `instValue` is what the instance passed to the old port. Its halves go to the positions that
    // the new ports received in buildInputSignals, so that has to run first.
    std::tie(operands[hi.argNum], operands[lo.argNum]) =
        split(builder, instValue);
  }

  void mapOutputSignals(OpBuilder &builder, Operation *, Value instValue,
                        SmallVectorImpl<Value> &,
                        ArrayRef<Backedge> results) override {
    // The new instance does not exist yet, so its results are placeholders here. Users of the old
    // i2 result get the joined value, which may include operands of the same instance.
    instValue.replaceAllUsesWith(
        join(builder, results[hi.argNum], results[lo.argNum]));
  }

private:
  Type bit() { return IntegerType::get(origPort.type.getContext(), 1); }

  Value join(OpBuilder &builder, Value high, Value low) {
    // The high half is listed first and has to end up as bit 1, since split reads it back from
    // there.
    Value bits = vek::ArrayCreateOp::create(builder, origPort.loc,
                                            ValueRange{high, low});
    return vek::BitcastOp::create(builder, origPort.loc, origPort.type, bits);
  }

  std::pair<Value, Value> split(OpBuilder &builder, Value value) {
    // A braced list is evaluated from left to right, so the extract of bit 1 is created first. The
    // expected text relies on that order.
    return {gald::ExtractOp::create(builder, origPort.loc, bit(), value, 1),
            gald::ExtractOp::create(builder, origPort.loc, bit(), value, 0)};
  }

  // Written while the module's ports are built and read for its instances.
  vek::PortInfo hi, lo;
};

struct SplitBuilder : vek::PortConversionBuilder {
  using PortConversionBuilder::PortConversionBuilder;

  FailureOr<std::unique_ptr<vek::PortConversion>>
  build(vek::PortInfo port) override {
    // Only i2 ports are split. Others, such as the i8 ports in the tests, are left to the base
    // class.
    if (port.type.isInteger(2))
      return {std::make_unique<SplitPort>(converter, port)};
    return PortConversionBuilder::build(port);
  }
};
} // namespace

/// Converts every module of `design` with `Builder`, and stops at the first
/// failure.
template <typename Builder>
static LogicalResult convertAll(ModuleOp design) {
  vek::InstanceGraph graph(design);
  for (auto module : design.getOps<vek::VEKModuleLike>()) {
    // Each module gets a converter of its own, which also rewrites the instances of that module.
    // The graph must therefore contain each module.
    vek::PortConverterImpl converter(*graph.lookup(module.getModuleNameAttr()));
    converter.setBuilder(std::make_unique<Builder>(converter));
    if (failed(converter.run()))
      return failure();
  }
  return success();
}

TEST_F(PlatformTest, PortConverterRewritesModulesAndInstances) {
  // The two instances in @Top feed each other, and @Loop instantiates itself with its own result
  // as input, so no order of rewriting finds all operands finished. Inputs and outputs are
  // interleaved to check that new ports land where the old one was.
  parse(R"(
    vek.module.extern @Extern(input k: i8 loc("k"), output y: i2, input a: i2,
                              output j: i8)
        params [#vek.param<"W", i32>]
    vek.module @Top(output first: i8, input %a: i2, input %k: i8, output y: i2) {
      %0:2 = vek.instance "self" sym @s of @Extern
          params [#vek.param<"W", i32 = 1 : i32>]
          (k: i8 = %0#1, a: i2 = %1#0) -> (y: i2, j: i8) {note} loc("self")
      %1:2 = vek.instance "other" of @Extern (k: i8 = %0#1, a: i2 = %a)
          -> (y: i2, j: i8)
      vek.output %k, %0#0 : i8, i2
    }
    vek.module @Loop(input %a: i2, output y: i2) {
      %0 = vek.instance "again" of @Loop (a: i2 = %0) -> (y: i2)
      vek.output %0 : i2
    })");

  // Does the work of convertAll by hand, because the graph is needed again after the conversion.
  vek::InstanceGraph graph(*design);
  for (auto module : design->getOps<vek::VEKModuleLike>()) {
    vek::PortConverterImpl converter(*graph.lookup(module.getModuleNameAttr()));
    converter.setBuilder(std::make_unique<SplitBuilder>(converter));
    ASSERT_TRUE(succeeded(converter.run()));
  }
  ASSERT_TRUE(succeeded(verify(*design)));
  auto instances = all<vek::InstanceOp>();
  // The conversion replaces instance operations. The graph must point to the new "other", not to
  // the one that was erased.
  EXPECT_EQ(
      graph.lookup(StringAttr::get(&context, "Extern"))->getInstances()[1],
      instances[1]);
  // Locations are absent from the printed text compared below, so they are checked separately.
  EXPECT_EQ(Attribute(instances[0].getLoc()), attr("loc(\"self\")"));
  EXPECT_EQ(all<vek::VEKModuleExternOp>()[0].getPort(0).loc,
            attr("loc(\"k\")"));

  // Printed before the next parse, which replaces the design.
  std::string actual = debugString(*design);
  // The expected text is parsed and printed as well, so its layout does not matter, but the order
  // of operations does. Input "a" of "self" is split from %y1, which is only defined further down;
  // the cycle between the instances allows no other arrangement.
  parse(R"(
    vek.module.extern @Extern(input k: i8, output y_hi: i1, output y_lo: i1,
                              input a_hi: i1, input a_lo: i1, output j: i8)
        params [#vek.param<"W", i32>]
    vek.module @Top(output first: i8, input %a_hi: i1, input %a_lo: i1,
                    input %k: i8, output y_hi: i1, output y_lo: i1) {
      %bits = vek.array_create %a_hi, %a_lo : i1
      %a = vek.bitcast %bits : !vek.array<i1, 2> to i2
      %hi0 = gald.extract %y1 from 1 : i2 -> i1
      %lo0 = gald.extract %y1 from 0 : i2 -> i1
      %0:3 = vek.instance "self" sym @s of @Extern
          params [#vek.param<"W", i32 = 1 : i32>]
          (k: i8 = %0#2, a_hi: i1 = %hi0, a_lo: i1 = %lo0)
          -> (y_hi: i1, y_lo: i1, j: i8) {note}
      %bits0 = vek.array_create %0#0, %0#1 : i1
      %y0 = vek.bitcast %bits0 : !vek.array<i1, 2> to i2
      %hi1 = gald.extract %a from 1 : i2 -> i1
      %lo1 = gald.extract %a from 0 : i2 -> i1
      %1:3 = vek.instance "other" of @Extern
          (k: i8 = %0#2, a_hi: i1 = %hi1, a_lo: i1 = %lo1)
          -> (y_hi: i1, y_lo: i1, j: i8)
      %bits1 = vek.array_create %1#0, %1#1 : i1
      %y1 = vek.bitcast %bits1 : !vek.array<i1, 2> to i2
      %hi = gald.extract %y0 from 1 : i2 -> i1
      %lo = gald.extract %y0 from 0 : i2 -> i1
      vek.output %k, %hi, %lo : i8, i1, i1
    }
    vek.module @Loop(input %a_hi: i1, input %a_lo: i1, output y_hi: i1,
                     output y_lo: i1) {
      %bits = vek.array_create %a_hi, %a_lo : i1
      %a = vek.bitcast %bits : !vek.array<i1, 2> to i2
      %hi0 = gald.extract %y0 from 1 : i2 -> i1
      %lo0 = gald.extract %y0 from 0 : i2 -> i1
      %0:2 = vek.instance "again" of @Loop (a_hi: i1 = %hi0, a_lo: i1 = %lo0)
          -> (y_hi: i1, y_lo: i1)
      %bits0 = vek.array_create %0#0, %0#1 : i1
      %y0 = vek.bitcast %bits0 : !vek.array<i1, 2> to i2
      %hi = gald.extract %y0 from 1 : i2 -> i1
      %lo = gald.extract %y0 from 0 : i2 -> i1
      vek.output %hi, %lo : i1, i1
    })");
  EXPECT_EQ(actual, debugString(*design));
}

namespace {
/// Refuses every port after the first.
struct RefuseBuilder : vek::PortConversionBuilder {
  using PortConversionBuilder::PortConversionBuilder;

  FailureOr<std::unique_ptr<vek::PortConversion>>
  build(vek::PortInfo port) override {
    // Inputs and outputs are numbered separately, so output "y" is also number 0 and the direction
    // has to be tested too.
    if (port.argNum == 0 && port.isInput())
      return {std::make_unique<SplitPort>(converter, port)};
    // The diagnostic converts to a failure, so one statement both reports and refuses.
    return mlir::emitError(port.loc, "cannot convert ") << port.name;
  }
};
} // namespace

TEST_F(PlatformTest, RefusedPortChangesNothing) {
  const char *text = R"(
    vek.module @Top(input %a: i2, input %b: i2, output y: i2) {
      %0 = vek.instance "self" of @Top (a: i2 = %a, b: i2 = %0) -> (y: i2)
      vek.output %0 : i2
    })";
  parse(text);
  // Port "a" is accepted before "b" is refused. The design may only be touched once the builder
  // has accepted all ports, or "a" would be left half converted.
  EXPECT_TRUE(failed(convertAll<RefuseBuilder>(*design)));
  EXPECT_EQ(takeMessages(), ryl::Messages{"cannot convert \"b\""});
  std::string actual = debugString(*design);
  // Parsing the same text again gives the reference for an unchanged design.
  parse(text);
  EXPECT_EQ(actual, debugString(*design));
}

// A pass that runs without the verifier may hand the converter an instance
// that no longer matches its module; the converter reads instances by the
// module's ports, so it must refuse that one before it changes anything.
TEST_F(PlatformTest, MismatchedInstanceChangesNothing) {
  parse(R"(
    vek.module.extern @Leaf(input a: i2, input b: i1)
    vek.module @Top(input %a: i2, input %b: i1) {
      vek.instance "leaf" of @Leaf (a: i2 = %a, b: i1 = %b) -> ()
    })");
  auto instance = all<vek::InstanceOp>()[0];
  // Drops the operand for "b". The name list is shortened to match, so the instance agrees with
  // itself and differs only from @Leaf.
  instance->eraseOperand(1);
  instance.setInputNamesAttr(
      ArrayAttr::get(&context, {instance.getInputNames()[0]}));
  // Taken after the edit, since this mismatched state is what must survive.
  std::string before = debugString(*design);

  EXPECT_TRUE(failed(convertAll<SplitBuilder>(*design)));
  // The input that is missing is the i1 port "b", which would not have been split; the instance is
  // checked against all inputs and not just the converted ones.
  EXPECT_EQ(takeMessages(),
            ryl::Messages{"'vek.instance' op lacks the module's input \"b\""});
  EXPECT_EQ(before, debugString(*design));
}

TEST_F(PlatformTest, UnresolvedBackedgeIsAnError) {
  parse("");
  auto builder = OpBuilder::atBlockEnd(design->getBody());
  // The builder is a temporary and is destroyed at the end of this statement. Its destructor finds
  // the backedge still without a value and reports it.
  BackedgeBuilder(builder, design->getLoc()).get(builder.getI8Type());
  EXPECT_EQ(takeMessages(),
            ryl::Messages{"backedge of type 'i8' was never given a value"});
}

TEST_F(PlatformTest, NotOfAConstantIsAConstant) {
  parse("%0 = vek.constant 5 : i4");
  auto builder = OpBuilder::atBlockEnd(design->getBody());
  // Inverting 5, which is 0101 in four bits, gives 1010, which is 10. The result must be a
  // constant again and not an operation that computes it.
  Value result = gald::createOrFoldNot(builder, design->getLoc(),
                                       all<vek::ConstantOp>()[0]);
  EXPECT_EQ(result.getDefiningOp<vek::ConstantOp>().getValueAttr(),
            attr("10 : i4"));
}
