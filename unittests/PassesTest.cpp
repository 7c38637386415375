//===- PassesTest.cpp - Pass objects and the dispatcher -------------------===//

#include "ryl/Passes.h"
#include "IRTest.h"
#include "mlir/Pass/PassManager.h"
#include "ryl/Services.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using PassesTest = IRTest;

/// A generator that stands in for its instance with one request of its own,
/// for the port @Outer::@p under the AppID "uplink".
static LogicalResult relayUplink(ServiceImplementReqOp req,
                                 ServiceDeclOpInterface, ServiceImplRecordOp) {
  // Inserts in front of the request and takes over its location.
  ImplicitLocOpBuilder builder(req.getLoc(), req);
  RequestConnectionOp::create(
      builder, ChannelBundleType::get(req.getContext(), {}, {}),
      vek::InnerRefAttr::get(builder.getStringAttr("Outer"),
                             builder.getStringAttr("p")),
      AppIDAttr::get(req.getContext(), builder.getStringAttr("uplink"), {}));
  // The request has been replaced and must go. It is erased last, since the builder's insertion
  // point and the context are taken from it.
  req.erase();
  return success();
}

TEST_F(PassesTest, GeneratorReachesLaterPassesAndItsRequestIsRouted) {
  // Only @Inner has an implementation. @Outer is declared but nothing in the design provides it,
  // so a request for its port has to leave through @Top.
  constexpr StringLiteral text = R"(
    ryl.service.decl @Outer { ryl.service.port @p : !ryl.bundle<[]> }
    ryl.service.decl @Inner {}
    vek.module @Top() {
      ryl.service.instance #ryl.appid<"s"> svc @Inner impl as "relay"() : () -> ()
    })";
  // One pass is created before the generator is registered and one after it. A pass sees the
  // generators that were registered when it was created.
  PassManager before(&context), after(&context);
  before.addPass(createRYLConnectServicesPass());

  // The name is a temporary: the dispatcher must own its copy.
  ServiceGeneratorDispatcher::globalDispatcher().registerGenerator(
      std::string("relay"), relayUplink);
  after.addPass(createRYLConnectServicesPass());

  parse(text);
  ASSERT_TRUE(succeeded(before.run(*design)));
  // The earlier pass does not know "relay". It leaves the request in place and still succeeds.
  EXPECT_EQ(all<ServiceImplementReqOp>().size(), 1u);

  // The first run has changed the design, so the second one starts from fresh text.
  parse(text);
  ASSERT_TRUE(succeeded(after.run(*design)));
  // The generator's new request was picked up in the same run and became an input of @Top, named
  // after its AppID "uplink".
  EXPECT_EQ(all<vek::VEKModuleOp>()[0].getModuleType(),
            type("!vek.module<input uplink: !ryl.bundle<[]>>"));
}

TEST_F(PassesTest, StrictDispatcherRefusesUnknownTypes) {
  parse(R"(ryl.service.impl_req #ryl.appid<"s"> impl as "x"() : () -> () {})");
  // Starts with an empty table, so each implementation type is unknown to it, and the flag turns
  // that into an error instead of leaving the request alone.
  ServiceGeneratorDispatcher strict({}, /*errorOnUnknownGenerator=*/true);
  // The service declaration is null here; the failure comes from the lookup of the type.
  EXPECT_TRUE(failed(strict.generate(all<ServiceImplementReqOp>()[0], {})));
  EXPECT_EQ(takeMessages(),
            Messages{"'ryl.service.impl_req' op Could not find service "
                     "generator for attribute '\"x\"'"});
}

TEST_F(PassesTest, ImplTypesAreSortedWhateverTheOrderOfRegistration) {
  // The starting table is out of order on purpose, and "b" is registered again below. Six
  // registrations thus give five names, each listed once.
  ServiceGeneratorDispatcher dispatcher(
      {{"zov_mem", relayUplink}, {"cosim", relayUplink}, {"b", relayUplink}},
      /*errorOnUnknownGenerator=*/false);
  dispatcher.registerGenerator("relay", relayUplink);
  dispatcher.registerGenerator("a", relayUplink);
  dispatcher.registerGenerator("b", relayUplink);
  EXPECT_EQ(dispatcher.getImplTypes(),
            (SmallVector<StringRef>{"a", "b", "cosim", "relay", "zov_mem"}));
}

TEST_F(PassesTest, PassObjectsCarryNothingOver) {
  // The textual pipeline below finds passes by name, so they must be registered before it is
  // parsed.
  registerRYLPasses();
  auto createPipeline = [&] {
    auto passes = std::make_unique<PassManager>(&context);
    EXPECT_TRUE(succeeded(
        parsePassPipeline("ryl-connect-services,ryl-appid-hier{top=Top},"
                          "ryl-build-manifest{top=Top}",
                          *passes)));
    return passes;
  };
  // `kind` names both the standard service and its symbol, so "mmio" gives `ryl.service.std.mmio
  // @mmio`. The result is a string, which outlives the design that the next run replaces.
  auto run = [&](PassManager &passes, const std::string &kind) {
    parse("ryl.service.std." + kind + " @" + kind + R"(
      vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
        ryl.service.instance #ryl.appid<"s"> svc @)" +
          kind + R"( impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
      })");
    EXPECT_TRUE(succeeded(passes.run(*design)));
    return debugString(*design);
  };

  std::unique_ptr<PassManager> reused = createPipeline();
  // Fills the reused passes with the state of another design. Anything they kept from "mmio" would
  // show up in the next output.
  run(*reused, "mmio");
  // The compiler may evaluate the two runs in either order, which is fine because each parses its
  // own design.
  EXPECT_EQ(run(*reused, "func"), run(*createPipeline(), "func"));
}

TEST_F(PassesTest, ReplacedBuiltInGeneratorMayMakeRequests) {
  // The built-in generators make no requests, so the pass does not look for
  // new ones after them. A generator put in the place of one may make some.
  // Replacing a built-in lasts for the process, so a child process does it.
  auto replaceAndRun = [&] {
    // The replacement happens between the creation of the two passes, so the first one should
    // still use the built-in generator.
    PassManager before(&context), after(&context);
    before.addPass(createRYLConnectServicesPass());
    ServiceGeneratorDispatcher::globalDispatcher().registerGenerator(
        "cosim", relayUplink);
    after.addPass(createRYLConnectServicesPass());

    constexpr StringLiteral text = R"(
      ryl.service.decl @Outer { ryl.service.port @p : !ryl.bundle<[]> }
      ryl.service.decl @Inner {}
      vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
        ryl.service.instance #ryl.appid<"s"> svc @Inner impl as "cosim"(%clk, %rst)
            : (!plim.clock, i1) -> ()
      })";
    parse(text);
    // The built-in generator leaves one instance in the design, whereas relayUplink creates none,
    // so the count tells which of the two ran.
    bool builtInKept =
        succeeded(before.run(*design)) && all<vek::InstanceOp>().size() == 1;
    parse(text);
    // The request made by the replacement must be gone from the body and show up as the additional
    // input `uplink`.
    bool requestRouted =
        succeeded(after.run(*design)) && all<RequestConnectionOp>().empty() &&
        all<vek::VEKModuleOp>()[0].getModuleType() ==
            type("!vek.module<input clk: !plim.clock, input rst: i1, "
                 "input uplink: !ryl.bundle<[]>>");
    // Failed expectations in a child process do not reach the parent, so the exit code carries the
    // whole verdict. Since exit skips the fixture's destructor, leftover messages are checked here
    // as well.
    std::exit(builtInKept && requestRouted && takeMessages().empty() ? 0 : 1);
  };
  EXPECT_EXIT(replaceAndRun(), testing::ExitedWithCode(0), "");
}
