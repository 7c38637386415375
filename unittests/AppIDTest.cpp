//===- AppIDTest.cpp - The AppID index ------------------------------------===//

#include "ryl/AppID.h"
#include "IRTest.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

namespace {
// Checks the index that maps each module to the AppIDs reachable from it. The fixture parses a
// small hierarchy in which @Top instantiates @Middle twice, once without an AppID and once with
// one, so both ways of passing AppIDs up are covered. The tests then compare the index's tables,
// the paths its walk visits and the inner references it builds with results worked out by hand.
// One test replaces the design with its own and must look up its modules again.
class AppIDTest : public IRTest {
protected:
  AppIDTest() {
    // @Missing is declared nowhere, so the verifier has to stay off. The index is still expected
    // to be valid and to pass over that instance.
    parse(R"(
      vek.module.extern @Leaf()
      vek.module @Middle() {
        vek.instance "a" sym @a of @Leaf () {ryl.appid = #ryl.appid<"a">}
        vek.instance "b" of @Leaf () {ryl.appid = #ryl.appid<"unnamed">}
      }
      vek.module @Top() {
        vek.instance "missing" of @Missing ()
        vek.instance "m" sym @m of @Middle ()
        vek.instance "n" of @Middle () {ryl.appid = #ryl.appid<"n">}
      })",
          /*verify=*/false);
    // Points into `design`, so another call to parse leaves it dangling.
    top = design->lookupSymbol<vek::VEKModuleLike>("Top");
  }

  AppIDAttr appID(StringRef name) {
    return AppIDAttr::get(&context, StringAttr::get(&context, name), {});
  }

  vek::VEKModuleLike top;
};
} // namespace

TEST_F(AppIDTest, WalkGivesPathsAndTheirCarriers) {
  AppIDIndex index(*design);
  ASSERT_TRUE(index.isIndexValid());
  // Instance "m" has no AppID, so "a" and "unnamed" from @Middle pass up into the table of @Top.
  // Instance "n" has its own, so it appears itself and hides what lies below it.
  EXPECT_EQ(
      index.getChildAppIDsOf(top),
      ArrayAttr::get(&context, {appID("a"), appID("unnamed"), appID("n")}));

  std::string visited;
  auto visit = [&](AppIDPathAttr path, ArrayRef<Operation *> ops) {
    // zip_equal demands equal lengths: there is one operation for each AppID on the path, and it
    // must carry that AppID.
    for (auto [id, op] : llvm::zip_equal(path.getPath(), ops)) {
      EXPECT_EQ(getAppID(op), id);
      visited += "/" + id.getName().str();
    }
    visited += " ";
  };
  EXPECT_TRUE(succeeded(index.walk(top, visit)));
  // The first two paths lead through "m", which adds no component. After "/n" the walk goes down
  // into the same @Middle again, now with "n" in front.
  EXPECT_EQ(visited, "/a /unnamed /n /n/a /n/unnamed ");
}

TEST_F(AppIDTest, InnerReferences) {
  AppIDIndex index(*design);
  Location loc = design->getLoc();
  FailureOr<ArrayAttr> refs = index.getAppIDPathAttr(top, appID("a"), loc);
  ASSERT_TRUE(succeeded(refs));
  // The path has one AppID but two references, because the unnamed step through instance "m" also
  // has to be spelled out.
  EXPECT_EQ(*refs,
            attr("[#vek.inner_ref<@Top::@m>, #vek.inner_ref<@Middle::@a>]"));

  // The first vek.module is @Middle. Its clone has the same name but is another operation, which
  // the index has never seen.
  OwningOpRef<vek::VEKModuleOp> outsider = all<vek::VEKModuleOp>()[0].clone();
  EXPECT_TRUE(index.getChildAppIDsOf(*outsider).empty());
  EXPECT_TRUE(failed(index.getAppIDPathAttr(*outsider, appID("a"), loc)));
  EXPECT_TRUE(failed(index.getAppIDPathAttr(top, appID("z"), loc)));
  EXPECT_TRUE(failed(index.getAppIDPathAttr(top, appID("unnamed"), loc)));
  // Three messages for four queries: asking for the children of an unknown module gives an empty
  // list silently. "unnamed" exists, but its instance "b" has no symbol to refer to.
  EXPECT_EQ(takeMessages(),
            (Messages{"Could not find appid index for module 'Middle'",
                      "could not find appid '#ryl.appid<\"z\">'",
                      "an operation on the way to appid "
                      "'#ryl.appid<\"unnamed\">' has no inner symbol"}));
}

TEST_F(AppIDTest, TablesFollowPostOrderAndChainsPassUpTheInnermost) {
  // An operation comes after the operations in its regions, and the module
  // itself comes last. AppIDs pass up through any number of instances that
  // have none of their own.
  parse(R"(
    vek.module.extern @Leaf()
    vek.module @Inner() attributes {ryl.appid = #ryl.appid<"self">} {
      %c = vek.constant {ryl.appid = #ryl.appid<"before">} true
      zov.if %c {
        vek.instance "deep" of @Leaf () {ryl.appid = #ryl.appid<"deep">}
      } {ryl.appid = #ryl.appid<"holder">}
    }
    vek.module @Middle() { vek.instance "i" of @Inner () }
    vek.module @Top() { vek.instance "m" of @Middle () })",
        /*verify=*/false);
  AppIDIndex index(*design);
  ASSERT_TRUE(index.isIndexValid());
  auto inner = design->lookupSymbol<vek::VEKModuleLike>("Inner");
  ArrayAttr expected =
      ArrayAttr::get(&context, {appID("before"), appID("deep"), appID("holder"),
                                appID("self")});
  // "deep" lies in the region of the zov.if that carries "holder", so it comes first, and the
  // module's own "self" ends the list.
  EXPECT_EQ(index.getChildAppIDsOf(inner), expected);

  auto top = design->lookupSymbol<vek::VEKModuleLike>("Top");
  EXPECT_EQ(index.getChildAppIDsOf(top), expected);
  SmallVector<Operation *> carriers;
  auto visit = [&](AppIDPathAttr path, ArrayRef<Operation *> ops) {
    // Two instances lie between @Top and the carrier, but neither has an AppID, so the path keeps
    // a single component. The last operation is the carrier.
    EXPECT_EQ(path.getPath().size(), 1u);
    carriers.push_back(ops.back());
  };
  EXPECT_TRUE(succeeded(index.walk(top, visit)));
  ASSERT_EQ(carriers.size(), 4u);
  EXPECT_TRUE(isa<vek::ConstantOp>(carriers[0]));
  EXPECT_TRUE(isa<vek::InstanceOp>(carriers[1]));
  // For "self" the carrier is the module, not an instance of it.
  EXPECT_EQ(carriers[3], inner.getOperation());
}
