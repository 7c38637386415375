// RUN: ryl-opt %s --split-input-file --ryl-connect-services \
// RUN:   | ryl-opt --split-input-file | FileCheck %s

!Write = !ryl.bundle<[!ryl.channel<!vek.struct<address: ui5, data: i8>> from "req", !ryl.channel<i0> to "ack"]>
!Read = !ryl.bundle<[!ryl.channel<i8> to "data", !ryl.channel<ui5> from "address"]>
ryl.mem.ram @Table i8 x 20

// CHECK-LABEL: vek.module @Top(
// CHECK:      ryl.manifest.service_impl #ryl.appid<"m"> svc @Table std "ryl.mem.ram" by "zov_mem" with {}
// CHECK-NEXT: %[[NONE:.*]] = vek.constant 0 : i0
// CHECK-NEXT: %[[ZERO:.*]] = vek.constant false
// CHECK-NEXT: %[[MEM:.*]] = zov.reg "Table" : !zov.storage<!vek.unpacked_array<i8, 20>>

// CHECK-NEXT: %[[ACK:.*]], %[[ACK_READY:.*]] = ryl.wrap.vr %[[NONE]], %[[DONE:.*]] : i0
// CHECK-NEXT: %[[WRITE:.*]], %[[REQ:.*]] = ryl.bundle.pack %[[ACK]] :
// CHECK-NEXT: %[[UPDATE:.*]], %[[VALID:.*]] = ryl.unwrap.vr %[[REQ]], %[[READY:.*]] :
// CHECK-NEXT: %[[WHERE:.*]] = vek.struct_extract %[[UPDATE]]["address"]
// CHECK-NEXT: %[[WHAT:.*]] = vek.struct_extract %[[UPDATE]]["data"]

// A write is taken unless the last acknowledgement waits to be taken, so that a
// client may raise its ready for the acknowledgement once it sees it. The
// acknowledgement stays until it is taken.
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: %[[BUSY:.*]] = gald.xor %[[ACK_READY]], %[[ONE]]
// CHECK-NEXT: %[[WAITING:.*]] = gald.and %[[DONE]], %[[BUSY]]
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: %[[READY]] = gald.xor %[[WAITING]], %[[ONE]]
// CHECK-NEXT: %[[GO:.*]] = gald.and %[[VALID]], %[[READY]] {zov.namehint = "write_go"}
// CHECK-NEXT: %[[NEXT:.*]] = gald.xor %[[GO]], %[[WAITING]]
// CHECK-NEXT: %[[DONE]] = plim.compreg "write_done" %[[NEXT]] clk %clk reset %rst to %[[ZERO]]

// CHECK-NEXT: %[[DATA:.*]], %[[TAKEN:.*]] = ryl.wrap.vr %[[WORD:.*]], %[[ASKED:.*]] : i8
// CHECK-NEXT: %[[READ:.*]], %[[QUERY:.*]] = ryl.bundle.pack %[[DATA]] :
// CHECK-NEXT: %[[ADDRESS:.*]], %[[ASKED]] = ryl.unwrap.vr %[[QUERY]], %[[TAKEN]] : ui5
// CHECK-NEXT: %[[INDEX:.*]] = vek.bitcast %[[ADDRESS]] : ui5 to i5
// CHECK-NEXT: %[[SLOT:.*]] = zov.index %[[MEM]][%[[INDEX]]]
// CHECK-NEXT: %[[WORD]] = zov.read %[[SLOT]]

// CHECK:      %[[GO2:.*]] = gald.and {{.*}} "write_go"
// CHECK:      %[[EDGE:.*]] = plim.from_clock %clk
// CHECK-NEXT: zov.always_ff posedge %[[EDGE]] reset sync posedge %rst {
// CHECK-NEXT:   zov.if %[[GO]] {
// CHECK-NEXT:     %[[AT:.*]] = vek.bitcast %[[WHERE]] : ui5 to i5
// CHECK-NEXT:     %[[TARGET:.*]] = zov.index %[[MEM]][%[[AT]]]
// CHECK-NEXT:     zov.passign %[[TARGET]] = %[[WHAT]]
// CHECK-NEXT:   }
// CHECK-NEXT:   zov.if %[[GO2]] {
// CHECK:      vek.output %[[WRITE]], %[[READ]],
vek.module @Top(input %clk: !plim.clock, input %rst: i1,
                output w: !Write, output r: !Read, output w2: !Write) {
  %w = ryl.service.req <@Table::@write>(#ryl.appid<"w">) : !Write
  %r = ryl.service.req <@Table::@read>(#ryl.appid<"r">) : !Read
  %w2 = ryl.service.req <@Table::@write>(#ryl.appid<"w2">) : !Write
  ryl.service.instance #ryl.appid<"m"> svc @Table impl as "zov_mem"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  vek.output %w, %r, %w2 : !Write, !Read, !Write
}

// -----

// One word needs no address bits, and without writers the process is empty.

!Read = !ryl.bundle<[!ryl.channel<ui0> from "address", !ryl.channel<i8> to "data"]>
ryl.mem.ram @One i8 x 1

// CHECK-LABEL: vek.module @Single(
// CHECK:      %[[MEM:.*]] = zov.reg "One" : !zov.storage<!vek.unpacked_array<i8, 1>>
// CHECK:      %[[INDEX:.*]] = vek.bitcast %{{.*}} : ui0 to i0
// CHECK-NEXT: zov.index %[[MEM]][%[[INDEX]]]
// CHECK:      zov.always_ff posedge %{{.*}} reset sync posedge %rst {
// CHECK-NEXT: }
// CHECK-NEXT: vek.output
vek.module @Single(input %clk: !plim.clock, input %rst: i1, output r: !Read) {
  %r = ryl.service.req <@One::@read>(#ryl.appid<"r">) : !Read
  ryl.service.instance #ryl.appid<"m"> svc @One impl as "zov_mem"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  vek.output %r : !Read
}
