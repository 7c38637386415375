// RUN: ryl-opt %s --mlir-print-debuginfo | ryl-opt --emit-bytecode \
// RUN:   | ryl-opt --mlir-print-debuginfo --mlir-print-local-scope | FileCheck %s

// CHECK: @Extern(input a: i1 loc("a.v":1:2), output y: i1 loc("{{.*}}locations.mlir":[[@LINE+1]]:55))
vek.module.extern @Extern(input a: i1 loc("a.v":1:2), output y: i1)

// CHECK: @Body(output y: i1 loc("y"), input %a: i1 loc("{{.*}}locations.mlir":[[@LINE+1]]:41))
vek.module @Body(output y: i1 loc("y"), input %a: i1) {
  vek.output %a : i1
}
