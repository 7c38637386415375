// A channel that carries a window lowers completely if lower-ryl-types runs
// last, whether or not it also ran before lower-ryl-to-vek.

// RUN: ryl-opt %s --lower-ryl-to-physical --lower-ryl-ports -o %t
// RUN: ryl-opt %t --lower-ryl-to-vek --lower-ryl-types | ryl-opt --cse \
// RUN:   | FileCheck %s --implicit-check-not=ryl.window
// RUN: ryl-opt %t --lower-ryl-types | ryl-opt --lower-ryl-to-vek --lower-ryl-types \
// RUN:   | ryl-opt --cse | FileCheck %s --implicit-check-not=ryl.window

!S = !vek.struct<a: i8>
!W = !ryl.window<"w", !S, [<"", [<"a">]>]>
!C = !ryl.channel<!W>
!Pairs = !ryl.channel<!vek.array<!W, 2>>

// CHECK: zov.signal @data : !vek.struct<a: i8>
vek.module.extern @Marked(input c: !C) attributes {ryl.bundle}

// CHECK-LABEL: vek.module @ToHost(
// CHECK-NEXT: %[[STAGE:.*]]:3 = vek.instance {{.*}} a: !vek.struct<a: i8> = %in, a_valid: i1 = %in_valid,
// CHECK-NEXT: %[[BITS:.*]] = vek.bitcast %[[STAGE]]#1 : !vek.struct<a: i8> to i8
// CHECK-NEXT: vek.instance "out" {{.*}} none = "!ryl.channel<!ryl.window<{{.*}} DataIn: i8 = %[[BITS]])
// CHECK-NEXT: vek.output %[[STAGE]]#0, %in :
vek.module @ToHost(input %clk: !plim.clock, input %rst: i1, input %in: !C, output seen: !S) {
  %0 = ryl.buffer %clk, %rst, %in : !C -> !C
  ryl.cosim.to_host %clk, %rst, %0, "out" : !C
  %1:3 = ryl.snoop.vr %in : !C
  %seen = ryl.window.unwrap %1#2 : !W
  vek.output %seen : !S
}

// CHECK-LABEL: vek.module @FromHost(
// CHECK-NEXT: %[[HOST:.*]]:2 = vek.instance "in" {{.*}} none = "!ryl.channel<!ryl.window<
// CHECK-NEXT: %[[FRAME:.*]] = vek.bitcast %[[HOST]]#1 : i8 to !vek.struct<a: i8>
// CHECK: zov.assign_signal %{{.*}}[@data] = %[[FRAME]]
vek.module @FromHost(input %clk: !plim.clock, input %rst: i1) {
  %0 = ryl.cosim.from_host %clk, %rst, "in" : !C
  vek.instance "m" of @Marked (c: !C = %0)
}

// CHECK-LABEL: vek.module @InsideArray(input %in: !vek.array<!vek.struct<a: i8>, 2>,
vek.module @InsideArray(input %in: !Pairs, output out: !Pairs) {
  vek.output %in : !Pairs
}

// The elements of an array port of such channels. lower-ryl-types keeps the
// array whole: taking one channel out of it while it still held the other
// would give that channel two consumers.
// CHECK-LABEL: vek.module @Pick(
// CHECK-SAME: input %in: !vek.array<!vek.struct<a: i8>, 2>, input %in_valid: !vek.array<i1, 2>, output in_ready: !vek.array<i1, 2>,
// CHECK-SAME: input %x_ready: i1, output x: !vek.struct<a: i8>, output x_valid: i1, input %y_ready: i1, output y: !vek.struct<a: i8>, output y_valid: i1)
// CHECK-NEXT: %[[NO:.*]] = vek.constant false
// CHECK-NEXT: %[[FIRST:.*]] = vek.array_get %in[%[[NO]]]
// CHECK-NEXT: %[[FIRST_VALID:.*]] = vek.array_get %in_valid[%[[NO]]]
// CHECK-NEXT: %[[YES:.*]] = vek.constant true
// CHECK-NEXT: %[[SECOND:.*]] = vek.array_get %in[%[[YES]]]
// CHECK-NEXT: %[[SECOND_VALID:.*]] = vek.array_get %in_valid[%[[YES]]]
// CHECK-NEXT: %[[READY:.*]] = vek.array_create %y_ready, %x_ready : i1
// CHECK-NEXT: vek.output %[[READY]], %[[FIRST]], %[[FIRST_VALID]], %[[SECOND]], %[[SECOND_VALID]] :
vek.module @Pick(input %in: !vek.array<!C, 2>, output x: !C, output y: !C) {
  %first = vek.constant false
  %second = vek.constant true
  %x = vek.array_get %in[%first] : !vek.array<!C, 2>, i1
  %y = vek.array_get %in[%second] : !vek.array<!C, 2>, i1
  vek.output %x, %y : !C, !C
}
