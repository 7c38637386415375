// RUN: ryl-opt %s --lower-ryl-types | ryl-opt | FileCheck %s --implicit-check-not=ryl.window

!S = !vek.struct<a: i8>
!W = !ryl.window<"w", !S, [<"", [<"a">]>]>

// The declaration changes with its aliases.
// CHECK-LABEL: vek.type_scope @t {
// CHECK-NEXT: vek.typedecl @W "w_t" : !vek.struct<a: i8>
vek.type_scope @t {
  vek.typedecl @W "w_t" : !W
}

// CHECK-LABEL: @Aggregates(
// CHECK-SAME: array: !vek.array<!vek.struct<a: i8>, 2>,
// CHECK-SAME: struct: !vek.struct<x: i1, w: !vek.struct<a: i8>>,
// CHECK-SAME: union: !vek.union<w: !vek.struct<a: i8> at 3>,
// CHECK-SAME: list: !ryl.list<!vek.struct<a: i8>>,
// CHECK-SAME: alias: !vek.alias<@t::@W, !vek.struct<a: i8>>,
// CHECK-SAME: channel: !ryl.channel<!ryl.window<
// CHECK-SAME: unpacked: !vek.unpacked_array<!ryl.window<
// CHECK-SAME: attributes {note}
vek.module.extern @Aggregates(
    input array: !vek.array<!W, 2>, input struct: !vek.struct<x: i1, w: !W>,
    input union: !vek.union<w: !W at 3>, input list: !ryl.list<!W>,
    input alias: !vek.alias<@t::@W, !W>, input channel: !ryl.channel<!W>,
    input unpacked: !vek.unpacked_array<!W, 2>) attributes {note}

// CHECK-LABEL: @Cross(
// CHECK-NEXT: vek.output %s, %w :
vek.module @Cross(input %w: !W, input %s: !S, output w: !W, output s: !S) {
  %0 = ryl.window.wrap %s : !W
  %1 = ryl.window.unwrap %w : !W
  vek.output %0, %1 : !W, !S
}

// CHECK-LABEL: @Loop(
// CHECK-NEXT: %[[A:.*]]:2 = vek.instance "a" of @Cross (w: !vek.struct<a: i8> = %[[B:.*]]#0, s: !vek.struct<a: i8> = %[[A]]#0)
// CHECK-NEXT: %[[B]]:2 = vek.instance "b" sym @b of @Cross (w: !vek.struct<a: i8> = %[[B]]#0, s: !vek.struct<a: i8> = %[[A]]#1) {{.*}} {note}
vek.module @Loop() {
  %s = ryl.window.unwrap %a#0 : !W
  %a:2 = vek.instance "a" of @Cross (w: !W = %b#0, s: !S = %s) -> (w: !W, s: !S)
  %b:2 = vek.instance "b" sym @b of @Cross (w: !W = %b#0, s: !S = %a#1) -> (w: !W, s: !S) {note}
}

// CHECK-LABEL: @Memory(
// CHECK: zov.reg : !zov.storage<!vek.unpacked_array<!vek.struct<a: i8>, 2>>
vek.module @Memory(input %i: i1, output w: !W) {
  %0 = zov.reg : !zov.storage<!vek.unpacked_array<!W, 2>>
  %1 = zov.index %0[%i] : !zov.storage<!vek.unpacked_array<!W, 2>>, i1
  %2 = zov.read %1 : !zov.storage<!W>
  vek.output %2 : !W
}

!Frame = !vek.struct<w: !W>
!Outer = !ryl.window<"outer", !Frame, [<"", [<"w">]>]>

// CHECK-LABEL: @Nested(input %outer: !vek.struct<w: !vek.struct<a: i8>>,
// CHECK-NEXT: %[[FRAME:.*]] = vek.bitcast %outer
// CHECK-NEXT: %[[INNER:.*]] = vek.struct_extract %[[FRAME]]["w"]
// CHECK-NEXT: vek.output %[[INNER]] :
vek.module @Nested(input %outer: !Outer, output s: !S) {
  %0 = ryl.window.unwrap %outer : !Outer
  %1 = vek.struct_extract %0["w"] : !Frame
  %2 = ryl.window.unwrap %1 : !W
  vek.output %2 : !S
}

// A pure module lowers its windows, those inside its ports' aggregates too, as
// long as no cast is needed to reach them.
// CHECK-LABEL: ryl.pure_module @Pure {
// CHECK-NEXT: ryl.pure_module.output "s", %[[FRAME:.*]] : !vek.struct<a: i8>
// CHECK-NEXT: %[[FRAME]] = ryl.pure_module.input "w" : !vek.struct<a: i8>
// CHECK-NEXT: %[[PAIR:.*]] = ryl.pure_module.input "pair" : !vek.struct<x: i1, w: !vek.struct<a: i8>>
// CHECK-NEXT: ryl.pure_module.output "same", %[[PAIR]] : !vek.struct<x: i1, w: !vek.struct<a: i8>>
ryl.pure_module @Pure {
  ryl.pure_module.output "s", %s : !S
  %s = ryl.window.unwrap %w : !W
  %w = ryl.pure_module.input "w" : !W
  %pair = ryl.pure_module.input "pair" : !vek.struct<x: i1, w: !W>
  ryl.pure_module.output "same", %pair : !vek.struct<x: i1, w: !W>
}
