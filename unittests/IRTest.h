//===- IRTest.h - A fixture for tests that start from text ------*- C++ -*-===//

#ifndef RYL_UNITTESTS_IRTEST_H
#define RYL_UNITTESTS_IRTEST_H

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Support/DebugStringHelper.h"
#include "ryl/Ops.h"
#include "gtest/gtest.h"

namespace korvo::ryl {

using Messages = std::vector<std::string>;

class IRTest : public testing::Test {
protected:
  IRTest() { context.loadDialect<RYLDialect>(); }

  ~IRTest() override { EXPECT_EQ(messages, Messages()); }

  /// Reads `text` into `design`. Test data that does not parse ends the run.
  void parse(StringRef text, bool verify = true) {
    design = mlir::parseSourceString<mlir::ModuleOp>(
        text, mlir::ParserConfig(&context, verify));
    if (!design)
      llvm::report_fatal_error(Twine(messages.front()));
  }

  Type type(StringRef text) { return mlir::parseType(text, &context); }
  Attribute attr(StringRef text) {
    return mlir::parseAttribute(text, &context);
  }

  /// Returns the operations of one kind in `design`, in post-order.
  template <typename Op>
  SmallVector<Op> all() {
    SmallVector<Op> ops;
    design->walk([&](Op op) { ops.push_back(op); });
    return ops;
  }

  /// Returns the diagnostics so far. Any that no test takes are a failure.
  Messages takeMessages() { return std::exchange(messages, {}); }

  mlir::MLIRContext context{mlir::MLIRContext::Threading::DISABLED};
  mlir::OwningOpRef<mlir::ModuleOp> design;

private:
  Messages messages;
  mlir::ScopedDiagnosticHandler handler{&context, [&](mlir::Diagnostic &diag) {
                                          messages.push_back(diag.str());
                                        }};
};

} // namespace korvo::ryl

#endif // RYL_UNITTESTS_IRTEST_H
