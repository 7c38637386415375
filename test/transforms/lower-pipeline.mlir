// Designs that go through every hardware lowering, each pass on the text that
// the one before it printed. Nothing of the dialect is left at the end.

// RUN: ryl-opt %s --split-input-file --lower-ryl-to-physical \
// RUN:   | ryl-opt --split-input-file --lower-ryl-bundles \
// RUN:   | ryl-opt --split-input-file --lower-ryl-ports \
// RUN:   | ryl-opt --split-input-file --lower-ryl-types \
// RUN:   | ryl-opt --split-input-file --lower-ryl-to-vek \
// RUN:   | ryl-opt --split-input-file --cse \
// RUN:   | FileCheck %s --implicit-check-not=ryl.

// A bundle that passes through three levels to an external module.

!C = !ryl.channel<i8>
!B = !ryl.bundle<[!C to "req", !C from "resp"]>

// CHECK-LABEL: vek.module.extern @Ext(input clk: !plim.clock, input port_req: i8, input port_req_valid: i1, output port_req_ready: i1, input port_resp_ready: i1, output port_resp: i8, output port_resp_valid: i1)
vek.module.extern @Ext(input clk: !plim.clock, input port: !B)

// CHECK-LABEL: vek.module @Leaf(
// CHECK-NEXT: %[[E:.*]]:3 = vek.instance "ext" of @Ext (clk: !plim.clock = %clk, port_req: i8 = %port_req, port_req_valid: i1 = %port_req_valid, port_resp_ready: i1 = %port_resp_ready)
// CHECK-NEXT: vek.output %[[E]]#0, %[[E]]#1, %[[E]]#2 :
vek.module @Leaf(input %clk: !plim.clock, input %port: !B) {
  vek.instance "ext" of @Ext (clk: !plim.clock = %clk, port: !B = %port) -> ()
}

// CHECK-LABEL: vek.module @Mid(
// CHECK-NEXT: %[[L:.*]]:3 = vek.instance "leaf" of @Leaf (clk: !plim.clock = %clk, port_req: i8 = %port_req, port_req_valid: i1 = %port_req_valid, port_resp_ready: i1 = %port_resp_ready)
// CHECK-NEXT: vek.output %[[L]]#0, %[[L]]#1, %[[L]]#2 :
vek.module @Mid(input %clk: !plim.clock, input %port: !B) {
  vek.instance "leaf" of @Leaf (clk: !plim.clock = %clk, port: !B = %port) -> ()
}

// CHECK-LABEL: vek.module @Top(input %clk: !plim.clock, input %req: i8, input %req_valid: i1, output req_ready: i1, input %resp_ready: i1, output resp: i8, output resp_valid: i1)
// CHECK-NEXT: %[[M:.*]]:3 = vek.instance "mid" of @Mid (clk: !plim.clock = %clk, port_req: i8 = %req, port_req_valid: i1 = %req_valid, port_resp_ready: i1 = %resp_ready)
// CHECK-SAME: -> (port_req_ready: i1, port_resp: i8, port_resp_valid: i1)
// CHECK-NEXT: vek.output %[[M]]#0, %[[M]]#1, %[[M]]#2 :
vek.module @Top(input %clk: !plim.clock, input %req: !C, output resp: !C) {
  %port, %resp = ryl.bundle.pack %req : !B
  vek.instance "mid" of @Mid (clk: !plim.clock = %clk, port: !B = %port) -> ()
  vek.output %resp : !C
}

// -----

// An array of channels from one module to another. Element i of each wire
// array belongs to channel i: the source gets a, b, c in that order, and the
// ready that the sink sends back for element i reaches the input behind it.

!C = !ryl.channel<i8>
!A = !vek.array<!C, 3>

// CHECK-LABEL: vek.module @Source(
// CHECK-SAME: input %out_ready: !vek.array<i1, 3>, output out: !vek.array<i8, 3>, output out_valid: !vek.array<i1, 3>)
// CHECK-DAG: %[[I0:.*]] = vek.constant 0 : i2
// CHECK-DAG: %[[I1:.*]] = vek.constant 1 : i2
// CHECK-DAG: %[[I2:.*]] = vek.constant -2 : i2
// CHECK-DAG: %[[R0:.*]] = vek.array_get %out_ready[%[[I0]]]
// CHECK-DAG: %[[R1:.*]] = vek.array_get %out_ready[%[[I1]]]
// CHECK-DAG: %[[R2:.*]] = vek.array_get %out_ready[%[[I2]]]
// CHECK-DAG: %[[DATA:.*]] = vek.array_create %c, %b, %a : i8
// CHECK-DAG: %[[VALID:.*]] = vek.array_create %c_valid, %b_valid, %a_valid : i1
// CHECK: vek.output %[[R0]], %[[R1]], %[[R2]], %[[DATA]], %[[VALID]] :
vek.module @Source(input %a: !C, input %b: !C, input %c: !C, output out: !A) {
  %out = vek.array_create %c, %b, %a : !C
  vek.output %out : !A
}

// CHECK-LABEL: vek.module @Sink(
// CHECK-DAG: %[[I0:.*]] = vek.constant 0 : i2
// CHECK-DAG: %[[I2:.*]] = vek.constant -2 : i2
// CHECK-DAG: %[[D0:.*]] = vek.array_get %in[%[[I0]]]
// CHECK-DAG: %[[V0:.*]] = vek.array_get %in_valid[%[[I0]]]
// CHECK-DAG: %[[D2:.*]] = vek.array_get %in[%[[I2]]]
// CHECK-DAG: %[[V2:.*]] = vek.array_get %in_valid[%[[I2]]]
// CHECK-DAG: %[[READY:.*]] = vek.array_create %x2_ready, %x1_ready, %x0_ready : i1
// CHECK: vek.output %[[READY]], %[[D0]], %[[V0]], %{{.*}}, %{{.*}}, %[[D2]], %[[V2]] :
vek.module @Sink(input %in: !A, output x0: !C, output x1: !C, output x2: !C) {
  %i0 = vek.constant 0 : i2
  %i1 = vek.constant 1 : i2
  %i2 = vek.constant 2 : i2
  %x0 = vek.array_get %in[%i0] : !A, i2
  %x1 = vek.array_get %in[%i1] : !A, i2
  %x2 = vek.array_get %in[%i2] : !A, i2
  vek.output %x0, %x1, %x2 : !C, !C, !C
}

// CHECK-LABEL: vek.module @Top(
// CHECK-NEXT: %[[SRC:.*]]:5 = vek.instance "src" of @Source ({{.*}} out_ready: !vek.array<i1, 3> = %[[BACK:[^)]*]])
// CHECK-DAG: %[[I0:.*]] = vek.constant 0 : i2
// CHECK-DAG: %[[I1:.*]] = vek.constant 1 : i2
// CHECK-DAG: %[[I2:.*]] = vek.constant -2 : i2
// CHECK-DAG: %[[D0:.*]] = vek.array_get %[[SRC]]#3[%[[I0]]]
// CHECK-DAG: %[[D1:.*]] = vek.array_get %[[SRC]]#3[%[[I1]]]
// CHECK-DAG: %[[D2:.*]] = vek.array_get %[[SRC]]#3[%[[I2]]]
// CHECK-DAG: %[[V0:.*]] = vek.array_get %[[SRC]]#4[%[[I0]]]
// CHECK-DAG: %[[V1:.*]] = vek.array_get %[[SRC]]#4[%[[I1]]]
// CHECK-DAG: %[[V2:.*]] = vek.array_get %[[SRC]]#4[%[[I2]]]
// CHECK-DAG: %[[BACK]] = vek.array_create %[[R2:.*]], %[[R1:.*]], %[[R0:.*]] : i1
// CHECK-DAG: %[[R0]] = vek.array_get %[[SNK:.*]]#0[%[[I0]]]
// CHECK-DAG: %[[R1]] = vek.array_get %[[SNK]]#0[%[[I1]]]
// CHECK-DAG: %[[R2]] = vek.array_get %[[SNK]]#0[%[[I2]]]
// CHECK-DAG: %[[DATA:.*]] = vek.array_create %[[D2]], %[[D1]], %[[D0]] : i8
// CHECK-DAG: %[[VALID:.*]] = vek.array_create %[[V2]], %[[V1]], %[[V0]] : i1
// CHECK: %[[SNK]]:7 = vek.instance "snk" of @Sink (in: !vek.array<i8, 3> = %[[DATA]], in_valid: !vek.array<i1, 3> = %[[VALID]],
vek.module @Top(input %a: !C, input %b: !C, input %c: !C,
                output x0: !C, output x1: !C, output x2: !C) {
  %arr = vek.instance "src" of @Source (a: !C = %a, b: !C = %b, c: !C = %c) -> (out: !A)
  %x0, %x1, %x2 = vek.instance "snk" of @Sink (in: !A = %arr) -> (x0: !C, x1: !C, x2: !C)
  vek.output %x0, %x1, %x2 : !C, !C, !C
}

// -----

// A marked external module, reached through an interface per channel.

!C = !ryl.channel<i8>

// CHECK-LABEL: vek.module.extern @Marked(input a: !zov.modport<@IValidReady_i8::@source>, input y: !zov.modport<@IValidReady_i8::@sink>)
vek.module.extern @Marked(input a: !C, output y: !C) attributes {ryl.bundle}

// CHECK-LABEL: vek.module @Top(
// CHECK-NEXT: %[[IN:.*]] = zov.interface_instance {name = "i8ToMFromIn"}
// CHECK-NEXT: %[[IN_READY:.*]] = zov.read_signal %[[IN]][@ready]
// CHECK-NEXT: zov.assign_signal %[[IN]][@valid] = %in_valid
// CHECK-NEXT: zov.assign_signal %[[IN]][@data] = %in :
// CHECK-NEXT: %[[A:.*]] = zov.get_modport %[[IN]] : {{.*}}@source>
// CHECK-NEXT: %[[OUT:.*]] = zov.interface_instance {name = "i8FromM"}
// CHECK-NEXT: %[[OUT_VALID:.*]] = zov.read_signal %[[OUT]][@valid]
// CHECK-NEXT: %[[OUT_DATA:.*]] = zov.read_signal %[[OUT]][@data]
// CHECK-NEXT: zov.assign_signal %[[OUT]][@ready] = %out_ready
// CHECK-NEXT: %[[Y:.*]] = zov.get_modport %[[OUT]] : {{.*}}@sink>
// CHECK-NEXT: vek.instance "m" of @Marked (a: {{[^%]*}}%[[A]], y: {{[^%]*}}%[[Y]])
// CHECK-NEXT: vek.output %[[IN_READY]], %[[OUT_DATA]], %[[OUT_VALID]] :
vek.module @Top(input %in: !C, output out: !C) {
  %y = vek.instance "m" of @Marked (a: !C = %in) -> (y: !C)
  vek.output %y : !C
}

// -----

// Snoops before and after a buffer see the handshakes on both sides of it.

!C = !ryl.channel<i8>

// CHECK-LABEL: vek.module @Top(
// CHECK-SAME: input %in: i8, input %in_valid: i1, output in_ready: i1, input %out_ready: i1, output out: i8, output out_valid: i1,
// CHECK-SAME: output v: i1, output r: i1, output d: i8, output t: i1, output e: i8)
// CHECK-NEXT: %[[S:.*]]:3 = vek.instance "b_stage0" {{.*}} a: i8 = %in, a_valid: i1 = %in_valid, x_ready: i1 = %out_ready)
// CHECK-NEXT: %[[MOVED:.*]] = gald.and %[[S]]#2, %out_ready
// CHECK-NEXT: vek.output %[[S]]#0, %[[S]]#1, %[[S]]#2, %in_valid, %[[S]]#0, %in, %[[MOVED]], %[[S]]#1 :
vek.module @Top(input %clk: !plim.clock, input %rst: i1, input %in: !C, output out: !C,
                output v: i1, output r: i1, output d: i8, output t: i1, output e: i8) {
  %v, %r, %d = ryl.snoop.vr %in : !C
  %out = ryl.buffer %clk, %rst, %in {name = "b"} : !C -> !C
  %t, %e = ryl.snoop.xact %out : !C
  vek.output %out, %v, %r, %d, %t, %e : !C, i1, i1, i8, i1, i8
}

// -----

// A consumer that is ready whenever a message is offered.

// CHECK-LABEL: vek.module @Top(input %in: i8, input %in_valid: i1, output in_ready: i1, output d: i8)
// CHECK-NEXT: vek.output %in_valid, %in :
vek.module @Top(input %in: !ryl.channel<i8>, output d: i8) {
  %d, %v = ryl.unwrap.vr %in, %v : i8
  vek.output %d : i8
}

// -----

// A pure module as the top of the design.

!C = !ryl.channel<i8, FIFO>

// CHECK-LABEL: vek.module @Top(input %clk: !plim.clock, input %rst: i1, input %in: i8, input %in_empty: i1, output in_rden: i1, input %out_ready: i1, output out: i8, output out_valid: i1)
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: %[[RDEN:.*]] = gald.and %[[S:.*]]#0, %[[VALID:.*]] : i1
// CHECK-NEXT: %[[VALID]] = gald.xor %in_empty, %[[ONE]] : i1
// CHECK-NEXT: %[[S]]:3 = vek.instance {{.*}} a: i8 = %in, a_valid: i1 = %[[VALID]], x_ready: i1 = %out_ready)
// CHECK-NEXT: vek.output %[[RDEN]], %[[S]]#1, %[[S]]#2 :
ryl.pure_module @Top {
  %clk = ryl.pure_module.input "clk" : !plim.clock
  %rst = ryl.pure_module.input "rst" : i1
  %in = ryl.pure_module.input "in" : !C
  %out = ryl.buffer %clk, %rst, %in : !C -> !ryl.channel<i8>
  ryl.pure_module.output "out", %out : !ryl.channel<i8>
}
