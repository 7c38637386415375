//===- ryl-opt.cpp - The driver -------------------------------------------===//

#include "korvo/gald/Ops.h"
#include "korvo/plim/Ops.h"
#include "korvo/zov/Ops.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"
#include "ryl/Dialect.h"
#include "ryl/Passes.h"

using namespace korvo;

// Runs MLIR's standard optimizer driver on this project's dialects and passes. The dialects must
// be in the registry, and the passes registered, before MlirOptMain parses the command line and
// the input.
int main(int argc, char **argv) {
  mlir::DialectRegistry registry;
  registry.insert<gald::GaldDialect, plim::PlimDialect, ryl::RYLDialect,
                  vek::VEKDialect, zov::ZOVDialect>();
  mlir::registerCanonicalizerPass();
  mlir::registerCSEPass();
  ryl::registerRYLPasses();
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "ryl optimizer driver\n", registry));
}
