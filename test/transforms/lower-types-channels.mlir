// RUN: ryl-opt %s --lower-ryl-types --verify-each=0 | ryl-opt | FileCheck %s
// RUN: ryl-opt %s --lower-ryl-ports --lower-ryl-types --lower-ryl-to-vek \
// RUN:   | FileCheck %s --check-prefix=VEK

// A channel keeps its window, and so do the wraps and unwraps beside it. The
// others cancel in pairs, whatever order the body is written in, also when
// lower-ryl-to-vek comes next.

!S = !vek.struct<a: i8>
!W = !ryl.window<"w", !S, [<"", [<"a">]>]>

// A snooped window read as its frame, wrapped again and read again.
// CHECK-LABEL: vek.module @Reread(
// CHECK-NEXT: %[[VALID:.*]], %{{.*}}, %[[DATA:.*]] = ryl.snoop.vr %in
// CHECK-NEXT: %[[FRAME:.*]] = ryl.window.unwrap %[[DATA]] :
// CHECK-NEXT: vek.output %[[FRAME]], %[[VALID]] :
// VEK-LABEL: vek.module @Reread(
// VEK-NEXT: %[[WINDOW:.*]] = ryl.window.wrap %in :
// VEK-NEXT: %[[TAKEN:.*]] = vek.constant true
// VEK-NEXT: %[[FRAME:.*]] = ryl.window.unwrap %[[WINDOW]] :
// VEK-NEXT: vek.output %[[TAKEN]], %[[FRAME]], %in_valid :
vek.module @Reread(input %in: !ryl.channel<!W>, output seen: !S, output valid: i1) {
  %s:3 = ryl.snoop.vr %in : !ryl.channel<!W>
  %f = ryl.window.unwrap %s#2 : !W
  %y = ryl.window.wrap %f : !W
  %seen = ryl.window.unwrap %y : !W
  vek.output %seen, %s#0 : !S, i1
}

// The same, written from the end.
// CHECK-LABEL: vek.module @Backwards(
// CHECK-NEXT: %[[FRAME:.*]] = ryl.window.unwrap %[[DATA:.*]] :
// CHECK-NEXT: %[[VALID:.*]], %{{.*}}, %[[DATA]] = ryl.snoop.vr %in
// CHECK-NEXT: vek.output %[[FRAME]], %[[VALID]] :
// VEK-LABEL: vek.module @Backwards(
// VEK-NEXT: %[[WINDOW:.*]] = ryl.window.wrap %in :
// VEK-NEXT: %[[TAKEN:.*]] = vek.constant true
// VEK-NEXT: %[[FRAME:.*]] = ryl.window.unwrap %[[WINDOW]] :
// VEK-NEXT: vek.output %[[TAKEN]], %[[FRAME]], %in_valid :
vek.module @Backwards(input %in: !ryl.channel<!W>, output seen: !S, output valid: i1) {
  %seen = ryl.window.unwrap %y : !W
  %y = ryl.window.wrap %f : !W
  %f = ryl.window.unwrap %s#2 : !W
  %s:3 = ryl.snoop.vr %in : !ryl.channel<!W>
  vek.output %seen, %s#0 : !S, i1
}

// From one channel to another through a second pair: the unwrap after the
// first channel feeds the wrap before the second.
// CHECK-LABEL: vek.module @Relay(
// CHECK-NEXT: %[[DATA:.*]], %[[VALID:.*]] = ryl.unwrap.vr %in, %[[READY:.*]] :
// CHECK-NEXT: %[[FRAME:.*]] = ryl.window.unwrap %[[DATA]] :
// CHECK-NEXT: %[[WINDOW:.*]] = ryl.window.wrap %[[FRAME]] :
// CHECK-NEXT: %[[OUT:.*]], %[[READY]] = ryl.wrap.vr %[[WINDOW]], %[[VALID]] :
// CHECK-NEXT: vek.output %[[OUT]] :
vek.module @Relay(input %in: !ryl.channel<!W>, output out: !ryl.channel<!W>) {
  %data, %valid = ryl.unwrap.vr %in, %ready : !W
  %f1 = ryl.window.unwrap %data : !W
  %w1 = ryl.window.wrap %f1 : !W
  %f2 = ryl.window.unwrap %w1 : !W
  %w2 = ryl.window.wrap %f2 : !W
  %out, %ready = ryl.wrap.vr %w2, %valid : !W
  vek.output %out : !ryl.channel<!W>
}
