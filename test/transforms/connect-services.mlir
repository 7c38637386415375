// RUN: ryl-opt %s --split-input-file --ryl-connect-services \
// RUN:   | ryl-opt --split-input-file | FileCheck %s

// A request climbs three levels, through instances with and without an AppID
// and through a module that is instantiated twice.

!Call = !ryl.bundle<[!ryl.channel<i8> to "arg", !ryl.channel<i4> from "result"]>
ryl.service.std.func @Func

// CHECK-LABEL: vek.module @Leaf(
// CHECK-SAME: input %in: !ryl.channel<i4>, input %x_3: !ryl.bundle<{{.*}}>, output out:
vek.module @Leaf(input %in: !ryl.channel<i4>, output out: !ryl.channel<i8>) {
  // CHECK-NEXT: ryl.manifest.req #ryl.appid<"x"[3]>, <@Func::@call> std "ryl.service.std.func", !ryl.bundle
  // CHECK-NEXT: ryl.bundle.unpack %in from %x_3
  %call = ryl.service.req <@Func::@call>(#ryl.appid<"x"[3]>) : !Call
  %out = ryl.bundle.unpack %in from %call : !Call
  vek.output %out : !ryl.channel<i8>
}

// CHECK-LABEL: vek.module @Top(
vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
  // CHECK-NEXT: ryl.manifest.service_impl #ryl.appid<"host"> svc @Func std "ryl.service.std.func" by "cosim" engine with {} {
  // CHECK-NEXT:   ryl.manifest.impl_conn [#ryl.appid<"pair">, #ryl.appid<"y"[0]>, #ryl.appid<"x"[3]>] req <@Func::@call>(!ryl.bundle<{{.*}}>)
  // CHECK-SAME:     channels {arg = {name = "pair.y[0].x[3].arg", type = "cosim"}, result = {name = "pair.y[0].x[3].result", type = "cosim"}}
  // CHECK-NEXT:   ryl.manifest.impl_conn [#ryl.appid<"pair">, #ryl.appid<"y"[1]>, #ryl.appid<"x"[3]>] {{.*}}
  // CHECK-NEXT: }
  // CHECK-NEXT: %[[ARG0:.*]] = ryl.cosim.from_host %clk, %rst, "pair.y[0].x[3].arg" : !ryl.channel<i8>
  // CHECK-NEXT: %[[CALL0:.*]], %[[RESULT0:.*]] = ryl.bundle.pack %[[ARG0]] :
  // CHECK-NEXT: ryl.cosim.to_host %clk, %rst, %[[RESULT0]], "pair.y[0].x[3].result" : !ryl.channel<i4>
  // CHECK-NEXT: %[[ARG1:.*]] = ryl.cosim.from_host %clk, %rst, "pair.y[1].x[3].arg"
  // CHECK-NEXT: %[[CALL1:.*]], %[[RESULT1:.*]] = ryl.bundle.pack %[[ARG1]] :
  // CHECK-NEXT: ryl.cosim.to_host %clk, %rst, %[[RESULT1]], "pair.y[1].x[3].result"
  // CHECK-NEXT: vek.instance "__cycle_counter" of @Cosim_CycleCount params [#vek.param<"CORE_CLOCK_FREQUENCY_HZ", i64 = 250 : i64>] (clk: !plim.clock = %clk, rst: i1 = %rst)
  ryl.service.instance #ryl.appid<"host"> svc @Func impl as "cosim"(%clk, %rst)
      {ryl.core_clock_frequency_hz = 250 : ui64} : (!plim.clock, i1) -> ()
  // CHECK-NEXT: vek.instance "pair" of @Pair (y_0.x_3: {{.*}} = %[[CALL0]], y_1.x_3: {{.*}} = %[[CALL1]])
  vek.instance "pair" of @Pair () {ryl.appid = #ryl.appid<"pair">}
}

// CHECK-LABEL: vek.module @Pair(
// CHECK-NEXT: vek.instance "a" of @Wrapper (x_3: {{.*}} = %y_0.x_3)
// CHECK-NEXT: vek.instance "b" of @Wrapper (x_3: {{.*}} = %y_1.x_3)
vek.module @Pair() {
  vek.instance "a" of @Wrapper () {ryl.appid = #ryl.appid<"y"[0]>}
  vek.instance "b" of @Wrapper () {ryl.appid = #ryl.appid<"y"[1]>}
}

// CHECK-LABEL: vek.module @Wrapper(input %x_3:
// CHECK: vek.instance "leaf" of @Leaf (in: !ryl.channel<i4> = %0, x_3: {{.*}} = %x_3)
vek.module @Wrapper() {
  %0 = ryl.null : !ryl.channel<i4>
  %1 = vek.instance "leaf" of @Leaf (in: !ryl.channel<i4> = %0) -> (out: !ryl.channel<i8>)
}

// CHECK: vek.module.extern @Cosim_CycleCount(input clk: !plim.clock, input rst: i1) params [#vek.param<"CORE_CLOCK_FREQUENCY_HZ", i64>] attributes {verilogName = "Cosim_CycleCount"}

// -----

// Which instance takes which request. None of these has a generator.

!B = !ryl.bundle<[]>
ryl.service.decl @A { ryl.service.port @p : !B }
ryl.service.decl @B { ryl.service.port @p : !B }

// CHECK-LABEL: vek.module @Default(output own
vek.module @Default(output own: i8, output a: !B, output b: !B) {
  %a = ryl.service.req <@A::@p>(#ryl.appid<"a">) : !B
  %b = ryl.service.req <@B::@p>(#ryl.appid<"b">) : !B

  // CHECK:      %[[ANY:.*]]:2 = ryl.service.impl_req #ryl.appid<"any"> impl as "x" opts {fast}() {x.kept} : () -> (i8, !ryl.bundle<[]>) {
  // CHECK-NEXT:   <@B::@p>([#ryl.appid<"b">])
  // CHECK-NEXT: }
  %own = ryl.service.instance #ryl.appid<"any"> impl as "x" opts {fast}() {x.kept, dropped} : () -> i8
  // CHECK-NEXT: %[[FIRST:.*]] = ryl.service.impl_req #ryl.appid<"first"> svc @A impl as "x"()
  // CHECK-NEXT:   <@A::@p>([#ryl.appid<"a">])
  // CHECK-NEXT: }
  ryl.service.instance #ryl.appid<"first"> svc @A impl as "x"() : () -> ()
  // CHECK-NEXT: ryl.service.impl_req #ryl.appid<"second"> svc @A impl as "x"() : () -> () {
  // CHECK-NEXT: }
  ryl.service.instance #ryl.appid<"second"> svc @A impl as "x"() : () -> ()
  // CHECK-NEXT: vek.output %[[ANY]]#0, %[[FIRST]], %[[ANY]]#1
  vek.output %own, %a, %b : i8, !B, !B
}

vek.module @Client() {
  %a = ryl.service.req <@A::@p>(#ryl.appid<"a">) {x.kept, dropped} : !B
  %b = ryl.service.req <@B::@p>(#ryl.appid<"b">) : !B
}

// The request for B finds no instance and ends as a port of the top.
// CHECK-LABEL: vek.module @Top(input %c.b: !ryl.bundle<[]>)
// CHECK-NEXT: %[[A:.*]] = ryl.service.impl_req
// CHECK-NEXT:   <@A::@p>([#ryl.appid<"c">, #ryl.appid<"a">]) {x.kept} :
// CHECK: vek.instance "c" of @Client (a: !ryl.bundle<[]> = %[[A]], b: !ryl.bundle<[]> = %c.b)
vek.module @Top() {
  ryl.service.instance #ryl.appid<"s"> svc @A impl as "x"() : () -> ()
  vek.instance "c" of @Client () {ryl.appid = #ryl.appid<"c">}
}

// -----

// Other signaling standards reach their endpoints through buffers. The design's
// own cycle counter is used, and a frequency that is not a ui64 is not.

!Call = !ryl.bundle<[!ryl.channel<i4, ValidOnly> from "result", !ryl.channel<i8, FIFO> to "arg"]>
vek.module.extern @Cosim_CycleCount(input c: !plim.clock, input r: i1)
ryl.service.std.func @Func

// CHECK-LABEL: vek.module @Buffered(
// CHECK:      %[[RAW:.*]] = ryl.cosim.from_host %clk, %rst, "f.arg" : !ryl.channel<i8>
// CHECK-NEXT: %[[ARG:.*]] = ryl.buffer %clk, %rst, %[[RAW]] {stages = 1 : i64} : !ryl.channel<i8> -> !ryl.channel<i8, FIFO>
// CHECK-NEXT: %[[CALL:.*]], %[[RESULT:.*]] = ryl.bundle.pack %[[ARG]] :
// CHECK-NEXT: %[[SENT:.*]] = ryl.buffer %clk, %rst, %[[RESULT]] {stages = 1 : i64} : !ryl.channel<i4, ValidOnly> -> !ryl.channel<i4>
// CHECK-NEXT: ryl.cosim.to_host %clk, %rst, %[[SENT]], "f.result"
// CHECK-NEXT: of @Cosim_CycleCount params [#vek.param<"CORE_CLOCK_FREQUENCY_HZ", i64 = 0 : i64>] (c: !plim.clock = %clk, r: i1 = %rst)
// CHECK-NEXT: vek.output %[[CALL]]
// CHECK-NOT: vek.module.extern
vek.module @Buffered(input %clk: !plim.clock, input %rst: i1, output call: !Call) {
  %call = ryl.service.req <@Func::@call>(#ryl.appid<"f">) : !Call
  ryl.service.instance #ryl.appid<"host"> impl as "cosim"(%clk, %rst)
      {ryl.core_clock_frequency_hz = 250 : i64} : (!plim.clock, i1) -> ()
  vek.output %call : !Call
}

// -----

// A request inside another operation's region is converted where it stands but
// neither served nor surfaced, and an external module is passed over. Two cosim
// instances share one cycle counter, declared once at the end of the design.

!B = !ryl.bundle<[]>
ryl.service.decl @A { ryl.service.port @p : !B }

// CHECK-LABEL: vek.module @Nested(input %c: i1) {
// CHECK-NEXT:    zov.if %c {
// CHECK-NEXT:      ryl.service.impl_req.req <@A::@p>([#ryl.appid<"deep">]) : !ryl.bundle<[]>
// CHECK-NEXT:      ryl.manifest.req #ryl.appid<"deep">, <@A::@p>, !ryl.bundle<[]>
// CHECK-NEXT:    }
// CHECK-NEXT:    ryl.service.impl_req #ryl.appid<"s"> svc @A impl as "x"() : () -> () {
// CHECK-NEXT:    }
vek.module @Nested(input %c: i1) {
  zov.if %c {
    %0 = ryl.service.req <@A::@p>(#ryl.appid<"deep">) : !B
  }
  ryl.service.instance #ryl.appid<"s"> svc @A impl as "x"() : () -> ()
}

vek.module.extern @Ext()

// CHECK-LABEL: vek.module @First(
// CHECK-NEXT:    ryl.manifest.service_impl #ryl.appid<"a"> by "cosim" engine with {}
// CHECK-NEXT:    vek.instance "__cycle_counter" of @Cosim_CycleCount
vek.module @First(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"a"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// CHECK-LABEL: vek.module @Second(
// CHECK-NEXT:    ryl.manifest.service_impl #ryl.appid<"b"> by "cosim" engine with {}
// CHECK-NEXT:    vek.instance "__cycle_counter" of @Cosim_CycleCount
// CHECK-NEXT:    vek.output
// CHECK-NEXT:  }
// CHECK-NEXT:  vek.module.extern @Cosim_CycleCount({{.*}}{{$}}
// CHECK-NEXT: {{^}}}{{$}}
// CHECK-NOT:  vek.module.extern
vek.module @Second(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"b"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

// A designer's cycle counter between modules moves to the end of the design,
// where the search for it starts.

// CHECK-LABEL: vek.module @Early(
// CHECK:       of @Cosim_CycleCount
// CHECK-NOT:   vek.module.extern
// CHECK-LABEL: vek.module @Late(
// CHECK:       of @Cosim_CycleCount
// CHECK:       vek.module.extern @Cosim_CycleCount(input c: !plim.clock, input r: i1)
// CHECK-NOT:   vek.module.extern
vek.module @Early(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"a"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}
vek.module.extern @Cosim_CycleCount(input c: !plim.clock, input r: i1)
vek.module @Late(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"b"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

// A design in a module nested in the top one: each instance names its module
// in its own symbol table.

!B = !ryl.bundle<[!ryl.channel<i8> to "data"]>
module {
  ryl.service.std.channel @S
  // CHECK-LABEL: vek.module @Leaf(input %rx: !ryl.bundle
  vek.module @Leaf() {
    %0 = ryl.service.req <@S::@from_host>(#ryl.appid<"rx">) : !B
    %1 = ryl.bundle.unpack from %0 : !B
  }
  // CHECK-LABEL: vek.module @Top(input %rx: !ryl.bundle
  // CHECK-NEXT: vek.instance "leaf" of @Leaf (rx: !ryl.bundle<{{.*}}> = %rx)
  vek.module @Top() {
    vek.instance "leaf" of @Leaf () -> ()
  }
}
ryl.service.std.channel @Outer
