// RUN: ryl-opt %s --split-input-file --lower-ryl-to-physical \
// RUN:   | ryl-opt --split-input-file | FileCheck %s

!VR = !ryl.channel<i8>
!FIFO = !ryl.channel<i8, FIFO>

// CHECK-LABEL: @Chain(
// CHECK-NEXT: %[[A:.*]] = ryl.stage %clk, %rst, %in : !ryl.channel<i8>
// CHECK-NEXT: %[[B:.*]] = ryl.stage %clk, %rst, %[[A]] {name = "b_stage0"}
// CHECK-NEXT: %[[C:.*]] = ryl.stage %clk, %rst, %[[B]] {name = "b_stage1"}
// CHECK-NEXT: vek.output %[[C]]
vek.module @Chain(input %clk: !plim.clock, input %rst: i1, input %in: !VR, output out: !VR) {
  %0 = ryl.buffer %clk, %rst, %in : !VR -> !VR
  %1 = ryl.buffer %clk, %rst, %0 {name = "b", stages = 2 : i64} : !VR -> !VR
  vek.output %1 : !VR
}

// CHECK-LABEL: @Latency(
// CHECK: %[[OUT:.*]], %{{.*}}, %[[EMPTY:.*]] = plim.fifo {{.*}} depth 4 latency 2 : i8
// CHECK: ryl.wrap.fifo %[[OUT]], %[[EMPTY]] : !ryl.channel<i8, FIFO(2)>
vek.module @Latency(input %clk: !plim.clock, input %rst: i1, input %in: !VR) {
  %0 = ryl.fifo in %in clk %clk rst %rst depth 4 : <i8> -> <i8, FIFO(2)>
}

// CHECK-LABEL: vek.module @Pure(
// CHECK-SAME: input %clk: !plim.clock, output y: !ryl.channel<i8>, input %a: i1, input %in: !ryl.channel<i8>, output z: i1)
// CHECK-SAME: params [#vek.param<"W", i32>] attributes {x.kept} {
// CHECK-NEXT: %[[Y:.*]] = ryl.stage %clk, %a, %in
// CHECK-NEXT: vek.output %[[Y]], %a :
ryl.pure_module @Pure attributes {x.kept, dropped} {
  %clk = ryl.pure_module.input "clk" : !plim.clock
  ryl.pure_module.output "y", %y : !VR
  %a = ryl.pure_module.input "a" : i1
  ryl.pure_module.param "W" : i32
  %in = ryl.pure_module.input "in" : !VR
  %again = ryl.pure_module.input "a" : i1
  %y = ryl.buffer %clk, %a, %in : !VR -> !VR
  ryl.pure_module.output "z", %again : i1
}

// -----

// A body may name a channel before the operation that makes it. Each FIFO and
// buffer below has one reader, whichever of the two is written first.

// CHECK-LABEL: @FIFOChain(
// CHECK-DAG: %[[D0:[^ ,]*]], %{{.*}} = ryl.unwrap.vr %in, %[[EN0:[^ ]*]] : i8
// CHECK-DAG: %[[Q0:[^ ,]*]], %{{.*}} = plim.fifo %[[D0]] read %{{.*}} write %[[EN0]] {{.*}} depth 4
// CHECK-DAG: %[[C0:[^ ,]*]], %{{.*}} = ryl.wrap.vr %[[Q0]],
// CHECK-DAG: %[[D1:[^ ,]*]], %{{.*}} = ryl.unwrap.vr %[[C0]], %[[EN1:[^ ]*]] : i8
// CHECK-DAG: %[[Q1:[^ ,]*]], %{{.*}} = plim.fifo %[[D1]] read %{{.*}} write %[[EN1]] {{.*}} depth 2
// CHECK-DAG: %[[C1:[^ ,]*]], %{{.*}} = ryl.wrap.vr %[[Q1]],
// CHECK: vek.output %[[C1]] :
vek.module @FIFOChain(input %clk: !plim.clock, input %rst: i1, input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>) {
  %0 = ryl.fifo in %in clk %clk rst %rst depth 4 : <i8> -> <i8>
  %1 = ryl.fifo in %0 clk %clk rst %rst depth 2 : <i8> -> <i8>
  vek.output %1 : !ryl.channel<i8>
}

// -----

// CHECK-LABEL: @FIFOChainReaderFirst(
// CHECK-DAG: %[[D0:[^ ,]*]], %{{.*}} = ryl.unwrap.vr %in, %[[EN0:[^ ]*]] : i8
// CHECK-DAG: %[[Q0:[^ ,]*]], %{{.*}} = plim.fifo %[[D0]] read %{{.*}} write %[[EN0]] {{.*}} depth 4
// CHECK-DAG: %[[C0:[^ ,]*]], %{{.*}} = ryl.wrap.vr %[[Q0]],
// CHECK-DAG: %[[D1:[^ ,]*]], %{{.*}} = ryl.unwrap.vr %[[C0]], %[[EN1:[^ ]*]] : i8
// CHECK-DAG: %[[Q1:[^ ,]*]], %{{.*}} = plim.fifo %[[D1]] read %{{.*}} write %[[EN1]] {{.*}} depth 2
// CHECK-DAG: %[[C1:[^ ,]*]], %{{.*}} = ryl.wrap.vr %[[Q1]],
// CHECK: vek.output %[[C1]] :
vek.module @FIFOChainReaderFirst(input %clk: !plim.clock, input %rst: i1, input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>) {
  %1 = ryl.fifo in %0 clk %clk rst %rst depth 2 : <i8> -> <i8>
  %0 = ryl.fifo in %in clk %clk rst %rst depth 4 : <i8> -> <i8>
  vek.output %1 : !ryl.channel<i8>
}

// -----

// CHECK-LABEL: @BufferFirst(
// CHECK-DAG: %[[S:.*]] = ryl.stage %clk, %rst, %[[C:[^ ]*]] : !ryl.channel<i8>
// CHECK-DAG: %[[D:[^ ,]*]], %{{.*}} = ryl.unwrap.fifo %in,
// CHECK-DAG: %[[Q:[^ ,]*]], %{{.*}} = plim.fifo %[[D]] read
// CHECK-DAG: %[[C]], %{{.*}} = ryl.wrap.vr %[[Q]],
// CHECK: vek.output %[[S]] :
vek.module @BufferFirst(input %clk: !plim.clock, input %rst: i1, input %in: !ryl.channel<i8, FIFO>, output out: !ryl.channel<i8>) {
  %1 = ryl.buffer %clk, %rst, %0 : !ryl.channel<i8> -> !ryl.channel<i8>
  %0 = ryl.fifo in %in clk %clk rst %rst depth 4 : <i8, FIFO> -> <i8>
  vek.output %1 : !ryl.channel<i8>
}

// -----

// CHECK-LABEL: vek.module @FIFOOut(
// CHECK-SAME: output out: !ryl.channel<i8>, input %clk: !plim.clock, input %rst: i1, input %in: !ryl.channel<i8>)
// CHECK: %[[D:[^ ,]*]], %{{.*}} = ryl.unwrap.vr %in,
// CHECK: %[[Q:[^ ,]*]], %{{.*}} = plim.fifo %[[D]] read
// CHECK: %[[C:[^ ,]*]], %{{.*}} = ryl.wrap.vr %[[Q]],
// CHECK: vek.output %[[C]] :
ryl.pure_module @FIFOOut {
  ryl.pure_module.output "out", %q : !ryl.channel<i8>
  %q = ryl.fifo in %in clk %clk rst %rst depth 4 : <i8> -> <i8>
  %clk = ryl.pure_module.input "clk" : !plim.clock
  %rst = ryl.pure_module.input "rst" : i1
  %in = ryl.pure_module.input "in" : !ryl.channel<i8>
}
