// RUN: ryl-opt %s --lower-ryl-bundles | ryl-opt | FileCheck %s
// RUN: ryl-opt %s --lower-ryl-bundles --lower-ryl-ports --lower-ryl-to-vek \
// RUN:   | not grep 'ryl\.[^a]'

!C = !ryl.channel<i8>
!B = !ryl.bundle<[!C to "a", !C from "b", !C to "c"]>

// CHECK-LABEL: vek.module.extern @Relay(
// CHECK-SAME: input in_a: !ryl.channel<i8>, input in_c: !ryl.channel<i8>, output in_b: !ryl.channel<i8>, input plain: i1,
// CHECK-SAME: input out_b: !ryl.channel<i8>, output out_a: !ryl.channel<i8>, output out_c: !ryl.channel<i8>)
vek.module.extern @Relay(input in: !B, input plain: i1, output out: !B)

// CHECK-LABEL: vek.module @Middle(
// CHECK-NEXT: %[[R:.*]]:3 = vek.instance "r" sym @r of @Relay (in_a: {{[^%]*}}%in_a, in_c: {{[^%]*}}%in_c, plain: i1 = %p, out_b: {{[^%]*}}%out_b)
// CHECK-SAME: {ryl.appid = #ryl.appid<"r">}
// CHECK-NEXT: vek.output %[[R]]#0, %[[R]]#1, %[[R]]#2 :
vek.module @Middle(input %in: !B, input %p: i1, output out: !B) {
  %out = vek.instance "r" sym @r of @Relay (in: !B = %in, plain: i1 = %p)
      -> (out: !B) {ryl.appid = #ryl.appid<"r">}
  vek.output %out : !B
}

// CHECK-LABEL: vek.module @Top(
// CHECK-NEXT: %[[M:.*]]:3 = vek.instance "m" of @Middle (in_a: {{[^%]*}}%x, in_c: {{[^%]*}}%z, p: i1 = %p, out_b: {{[^%]*}}%y)
// CHECK-NEXT: vek.output %[[M]]#1, %[[M]]#0, %[[M]]#2 :
vek.module @Top(input %x: !C, input %y: !C, input %z: !C, input %p: i1,
                output a: !C, output b: !C, output c: !C) {
  %in, %b = ryl.bundle.pack %x, %z : !B
  %out = vek.instance "m" of @Middle (in: !B = %in, p: i1 = %p) -> (out: !B)
  %a, %c = ryl.bundle.unpack %y from %out : !B
  vek.output %a, %b, %c : !C, !C, !C
}

// CHECK-LABEL: vek.module @Through(
// CHECK-NEXT: vek.output %in_a, %in_c, %out_b :
vek.module @Through(output out: !B, input %in: !B) {
  vek.output %in : !B
}

// CHECK-LABEL: vek.module @Ring(
// CHECK-NEXT: %[[R:.*]]:3 = vek.instance "r" of @Relay (in_a: {{[^%]*}}%[[R]]#1, in_c: {{[^%]*}}%[[R]]#2, plain: i1 = %p, out_b: {{[^%]*}}%[[R]]#0)
vek.module @Ring(input %p: i1) {
  %out = vek.instance "r" of @Relay (in: !B = %out, plain: i1 = %p) -> (out: !B)
}

// A bundle behind an alias splits as the bundle does.

!Named = !vek.alias<@t::@B, !B>

// CHECK-LABEL: vek.module.extern @Aliased(
// CHECK-SAME: input in_a: !ryl.channel<i8>, input in_c: !ryl.channel<i8>, output in_b: !ryl.channel<i8>)
vek.module.extern @Aliased(input in: !Named)

// CHECK-LABEL: vek.module @Named(
// CHECK-SAME: input %in_a: !ryl.channel<i8>, input %in_c: !ryl.channel<i8>, output in_b: !ryl.channel<i8>)
// CHECK-NEXT: %[[B:.*]] = vek.instance "a" of @Aliased (in_a: {{[^%]*}}%in_a, in_c: {{[^%]*}}%in_c) -> (in_b:
// CHECK-NEXT: vek.output %[[B]] :
vek.module @Named(input %in: !Named) {
  vek.instance "a" of @Aliased (in: !Named = %in) -> ()
}
