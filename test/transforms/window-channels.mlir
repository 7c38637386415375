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
