// A constant in a record stays in the record, whether it was written there or
// a pattern made it there: hoisted out of a pure module, it would be a value
// from outside the module's body, which lowering refuses.
// RUN: ryl-opt %s --split-input-file --canonicalize=test-convergence=true \
// RUN:   | FileCheck %s
// RUN: ryl-opt %s --split-input-file \
// RUN:   --canonicalize="top-down=false test-convergence=true" | FileCheck %s
// RUN: ryl-opt %s --split-input-file --canonicalize --lower-ryl-to-physical \
// RUN:   | ryl-opt --split-input-file | FileCheck %s --check-prefix=LOWER

// CHECK-LABEL: ryl.pure_module @Written {
// CHECK-NEXT: ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
// CHECK-NEXT: %[[D:.*]] = vek.constant 0 : i8
// CHECK-NEXT: %[[V:.*]] = vek.constant true
// CHECK-NEXT: %[[C:.*]], %{{.*}} = ryl.wrap.vr %[[D]], %[[V]] : i8
// CHECK-NEXT: vek.instance "x" of @R (i: !ryl.channel<i8> = %[[C]])
// CHECK-NEXT: }
// CHECK-NEXT: }
// LOWER-LABEL: vek.module @Written() {
// LOWER-NEXT: ryl.manifest.service_impl
// LOWER-NEXT: %[[D:.*]] = vek.constant 0 : i8
// LOWER-NEXT: %[[V:.*]] = vek.constant true
// LOWER-NEXT: %{{.*}}, %{{.*}} = ryl.wrap.vr %[[D]], %[[V]] : i8
vek.module.extern @R(input i: !ryl.channel<i8>)
ryl.pure_module @Written {
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %d = vek.constant 0 : i8
    %v = vek.constant true
    %c, %r = ryl.wrap.vr %d, %v : i8
    vek.instance "x" of @R(i: !ryl.channel<i8> = %c) -> ()
  }
}
vek.module @Top() {}

// -----

// Equal constants in two records are two constants, one in each. The first is
// written after an instance, so it is not yet where the folder puts it.
// CHECK-LABEL: ryl.pure_module @Twice {
// CHECK-NEXT: ryl.manifest.service_impl #ryl.appid<"a">
// CHECK-NEXT: %[[A:.*]] = vek.constant true
// CHECK-NEXT: vek.instance "p" of @S (r: i1 = %[[A]])
// CHECK-NEXT: vek.instance "q" of @S (r: i1 = %[[A]])
// CHECK-NEXT: }
// CHECK-NEXT: ryl.manifest.service_impl #ryl.appid<"b">
// CHECK-NEXT: %[[B:.*]] = vek.constant true
// CHECK-NEXT: vek.instance "p" of @S (r: i1 = %[[B]])
// CHECK-NEXT: }
// CHECK-NEXT: }
// LOWER-LABEL: vek.module @Twice() {
// LOWER-NEXT: ryl.manifest.service_impl #ryl.appid<"a">
// LOWER-NEXT: %[[A:.*]] = vek.constant true
// LOWER-NEXT: vek.instance "p" of @S (r: i1 = %[[A]])
// LOWER-NEXT: vek.instance "q" of @S (r: i1 = %[[A]])
// LOWER-NEXT: }
// LOWER-NEXT: ryl.manifest.service_impl #ryl.appid<"b">
// LOWER-NEXT: %[[B:.*]] = vek.constant true
vek.module.extern @S(input r: i1)
ryl.pure_module @Twice {
  ryl.manifest.service_impl #ryl.appid<"a"> by "gen" with {} {
    %t = vek.constant true
    vek.instance "p" of @S(r: i1 = %t) -> ()
    %u = vek.constant true
    vek.instance "q" of @S(r: i1 = %u) -> ()
  }
  ryl.manifest.service_impl #ryl.appid<"b"> by "gen" with {} {
    %t = vek.constant true
    vek.instance "p" of @S(r: i1 = %t) -> ()
  }
}

// -----

// A channel in a record that nobody reads: its wraps go, and the signal that
// runs back from it is a constant in the record. Once with the ports of the
// pure module before the record and once after it.
// CHECK-LABEL: ryl.pure_module @UnreadAfterPorts {
// CHECK-NEXT: ryl.pure_module.input "d"
// CHECK-NEXT: ryl.pure_module.input "v"
// CHECK-NEXT: ryl.manifest.service_impl
// CHECK-DAG: %[[ONE:.*]] = vek.constant true
// CHECK-DAG: %[[ZERO:.*]] = vek.constant false
// CHECK-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
// CHECK-NEXT: vek.instance "e" of @S (r: i1 = %[[ZERO]])
// CHECK-NEXT: }
// CHECK-NEXT: }
// LOWER-LABEL: vek.module @UnreadAfterPorts(input %d: i8, input %v: i1) {
// LOWER-NEXT: ryl.manifest.service_impl
// LOWER-DAG: %[[ONE:.*]] = vek.constant true
// LOWER-DAG: %[[ZERO:.*]] = vek.constant false
// LOWER-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
// LOWER-NEXT: vek.instance "e" of @S (r: i1 = %[[ZERO]])
// LOWER-NEXT: }
// LOWER-NEXT: vek.output
vek.module.extern @S(input r: i1)
ryl.pure_module @UnreadAfterPorts {
  %d = ryl.pure_module.input "d" : i8
  %v = ryl.pure_module.input "v" : i1
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %c, %ready = ryl.wrap.vr %d, %v : i8
    vek.instance "r" of @S(r: i1 = %ready) -> ()
    %fifo, %rden = ryl.wrap.fifo %d, %v : !ryl.channel<i8, FIFO>
    vek.instance "e" of @S(r: i1 = %rden) -> ()
    %only = ryl.wrap.vo %d, %v : i8
  }
}

// CHECK-LABEL: ryl.pure_module @UnreadBeforePorts {
// CHECK-NEXT: ryl.manifest.service_impl
// CHECK-DAG: %[[ONE:.*]] = vek.constant true
// CHECK-DAG: %[[ZERO:.*]] = vek.constant false
// CHECK-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
// CHECK-NEXT: vek.instance "e" of @S (r: i1 = %[[ZERO]])
// CHECK-NEXT: }
// CHECK-NEXT: ryl.pure_module.input "d"
// CHECK-NEXT: ryl.pure_module.input "v"
// CHECK-NEXT: }
// LOWER-LABEL: vek.module @UnreadBeforePorts(input %d: i8, input %v: i1) {
// LOWER-NEXT: ryl.manifest.service_impl
// LOWER-DAG: %[[ONE:.*]] = vek.constant true
// LOWER-DAG: %[[ZERO:.*]] = vek.constant false
// LOWER-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
// LOWER-NEXT: vek.instance "e" of @S (r: i1 = %[[ZERO]])
// LOWER-NEXT: }
// LOWER-NEXT: vek.output
ryl.pure_module @UnreadBeforePorts {
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %c, %ready = ryl.wrap.vr %d, %v : i8
    vek.instance "r" of @S(r: i1 = %ready) -> ()
    %fifo, %rden = ryl.wrap.fifo %d, %v : !ryl.channel<i8, FIFO>
    vek.instance "e" of @S(r: i1 = %rden) -> ()
    %only = ryl.wrap.vo %d, %v : i8
  }
  %d = ryl.pure_module.input "d" : i8
  %v = ryl.pure_module.input "v" : i1
}

// -----

// In a module, too, the record keeps its own constants, and an equal constant
// of the module's body stays in the body, whichever is written first.
// CHECK-LABEL: vek.module @InModule(
// CHECK-NEXT: %[[OUTER:.*]] = vek.constant true
// CHECK-NEXT: ryl.manifest.service_impl
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
// CHECK-NEXT: vek.instance "w" of @S (r: i1 = %[[ONE]])
// CHECK-NEXT: }
// CHECK-NEXT: vek.output %[[OUTER]] : i1
// LOWER-LABEL: vek.module @InModule(
// LOWER-NEXT: %[[OUTER:.*]] = vek.constant true
// LOWER-NEXT: ryl.manifest.service_impl
// LOWER-NEXT: %[[ONE:.*]] = vek.constant true
// LOWER-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
vek.module.extern @S(input r: i1)
vek.module @InModule(input %d: i8, input %v: i1, output t: i1) {
  %t = vek.constant true
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %c, %ready = ryl.wrap.vr %d, %v : i8
    vek.instance "r" of @S(r: i1 = %ready) -> ()
    %w = vek.constant true
    vek.instance "w" of @S(r: i1 = %w) -> ()
  }
  vek.output %t : i1
}

// CHECK-LABEL: vek.module @InModuleRecordFirst(
// CHECK-NEXT: %[[OUTER:.*]] = vek.constant true
// CHECK-NEXT: ryl.manifest.service_impl
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
// CHECK-NEXT: vek.instance "w" of @S (r: i1 = %[[ONE]])
// CHECK-NEXT: }
// CHECK-NEXT: vek.output %[[OUTER]] : i1
// LOWER-LABEL: vek.module @InModuleRecordFirst(
// LOWER-NEXT: %[[OUTER:.*]] = vek.constant true
// LOWER-NEXT: ryl.manifest.service_impl
// LOWER-NEXT: %[[ONE:.*]] = vek.constant true
// LOWER-NEXT: vek.instance "r" of @S (r: i1 = %[[ONE]])
vek.module @InModuleRecordFirst(input %d: i8, input %v: i1, output t: i1) {
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %c, %ready = ryl.wrap.vr %d, %v : i8
    vek.instance "r" of @S(r: i1 = %ready) -> ()
    %w = vek.constant true
    vek.instance "w" of @S(r: i1 = %w) -> ()
  }
  %t = vek.constant true
  vek.output %t : i1
}
