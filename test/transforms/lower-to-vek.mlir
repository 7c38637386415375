// RUN: ryl-opt %s --lower-ryl-to-physical --lower-ryl-ports --lower-ryl-to-vek \
// RUN:   | ryl-opt | FileCheck %s

// CHECK:      vek.module.extern @RYL_PipelineStage(input clk: !plim.clock, input rst: i1, input a: i8, input a_valid: i1, output a_ready: i1, output x: i8, output x_valid: i1, input x_ready: i1)
// CHECK-SAME:   params [#vek.param<"WIDTH", ui32>] attributes {verilogName = "RYL_PipelineStage"}
// CHECK-NEXT: vek.module.extern @RYL_PipelineStage1({{.*}} input a: i0, {{.*}} {verilogName = "RYL_PipelineStage"}
// CHECK-NEXT: vek.module.extern @Cosim_Endpoint_FromHost(input clk: !plim.clock, input rst: i1, output DataOutValid: i1, input DataOutReady: i1, output DataOut: !vek.int<#vek.param_ref<"FROM_HOST_SIZE_BITS", i32>>)
// CHECK-SAME:   params [#vek.param<"ENDPOINT_ID", none>, #vek.param<"FROM_HOST_TYPE_ID", none>, #vek.param<"FROM_HOST_SIZE_BITS", i32>]
// CHECK-NEXT: vek.module.extern @Cosim_Endpoint_ToHost(input clk: !plim.clock, input rst: i1, input DataInValid: i1, output DataInReady: i1, input DataIn: !vek.int<#vek.param_ref<"TO_HOST_SIZE_BITS", i32>>)
// CHECK-SAME:   params [#vek.param<"ENDPOINT_ID", none>, #vek.param<"TO_HOST_TYPE_ID", none>, #vek.param<"TO_HOST_SIZE_BITS", i32>]

!C = !ryl.channel<i8>

// CHECK-LABEL: vek.module @Stages(
// CHECK-NEXT: %[[A:.*]]:3 = vek.instance "s0" of @RYL_PipelineStage params [#vek.param<"WIDTH", ui32 = 8 : ui32>]
// CHECK-SAME:   (clk: !plim.clock = %clk, rst: i1 = %rst, a: i8 = %in, a_valid: i1 = %in_valid, x_ready: i1 = %[[B:.*]]#0)
// CHECK-NEXT: %[[B]]:3 = vek.instance "pipelineStage" of @RYL_PipelineStage params
// CHECK-SAME:   a: i8 = %[[A]]#1, a_valid: i1 = %[[A]]#2, x_ready: i1 = %[[B]]#2)
// CHECK-NEXT: %[[RING:.*]]:3 = vek.instance "pipelineStage" of @RYL_PipelineStage1
// CHECK-SAME:   a: i0 = %[[RING]]#1, a_valid: i1 = %[[RING]]#2, x_ready: i1 = %[[RING]]#0)
// CHECK-NEXT: vek.output %[[A]]#0, %[[B]]#1 :
vek.module @Stages(input %clk: !plim.clock, input %rst: i1, input %in: !C, output data: i8) {
  %0 = ryl.stage %clk, %rst, %in {name = "s0"} : !C
  %1 = ryl.stage %clk, %rst, %0 : !C
  %data, %valid = ryl.unwrap.vr %1, %valid : i8
  %ring = ryl.stage %clk, %rst, %ring : !ryl.channel<i0>
  vek.output %data : i8
}

!Pair = !ryl.channel<!vek.struct<a: i8, b: i8>>

// CHECK-LABEL: vek.module @Endpoints(
// CHECK-NEXT: %[[FROM:.*]]:2 = vek.instance "in" of @Cosim_Endpoint_FromHost
// CHECK-SAME:   params [#vek.param<"ENDPOINT_ID", none = "in">, #vek.param<"FROM_HOST_TYPE_ID", none = "!ryl.channel<!vek.struct<a: i8, b: i8>>">, #vek.param<"FROM_HOST_SIZE_BITS", i32 = 16 : i32>]
// CHECK-SAME:   (clk: !plim.clock = %clk, rst: i1 = %rst, DataOutReady: i1 = %[[READY:.*]]) -> (DataOutValid: i1, DataOut: i16)
// CHECK-NEXT: %[[DATA:.*]] = vek.bitcast %[[FROM]]#1 : i16 to !vek.struct
// CHECK-NEXT: %[[BITS:.*]] = vek.bitcast %[[DATA]] : {{.*}} to i16
// CHECK-NEXT: %[[READY]] = vek.instance "out" of @Cosim_Endpoint_ToHost
// CHECK-SAME:   DataInValid: i1 = %[[FROM]]#0, DataIn: i16 = %[[BITS]])
vek.module @Endpoints(input %clk: !plim.clock, input %rst: i1) {
  %0 = ryl.cosim.from_host %clk, %rst, "in" : !Pair
  ryl.cosim.to_host %clk, %rst, %0, "out" : !Pair
}

!Token = !ryl.channel<!vek.struct<>>

// CHECK-LABEL: vek.module @ZeroWidth(
// CHECK-NEXT: %[[FROM:.*]]:2 = vek.instance "in" {{.*}} i32 = 1 : i32>]
// CHECK-NEXT: %[[NONE:.*]] = vek.constant 0 : i0
// CHECK-NEXT: %[[DATA:.*]] = vek.bitcast %[[NONE]] : i0 to !vek.struct<>
// CHECK-NEXT: %[[PAD:.*]] = vek.constant false
// CHECK-NEXT: vek.instance "out" {{.*}} i32 = 1 : i32>] {{.*}} DataInValid: i1 = %a_valid, DataIn: i1 = %[[PAD]])
// CHECK-NEXT: vek.output %{{.*}}, %[[DATA]], %[[FROM]]#0 :
vek.module @ZeroWidth(input %clk: !plim.clock, input %rst: i1, input %a: !Token, output y: !Token) {
  %0 = ryl.cosim.from_host %clk, %rst, "in" : !Token
  ryl.cosim.to_host %clk, %rst, %a, "out" : !Token
  vek.output %0 : !Token
}

!Fifo = !ryl.channel<ui4, FIFO(1)>

// CHECK-LABEL: vek.module @Null(
// CHECK-NEXT: %[[NEVER:.*]] = vek.constant false
// CHECK-NEXT: %[[A:.*]] = vek.constant 0 : i8
// CHECK-NEXT: %[[ALWAYS:.*]] = vek.constant true
// CHECK-NEXT: %[[ZERO:.*]] = vek.constant 0 : i4
// CHECK-NEXT: %[[B:.*]] = vek.bitcast %[[ZERO]] : i4 to ui4
// CHECK-NEXT: vek.output %[[A]], %[[NEVER]], %[[B]], %[[ALWAYS]] :
vek.module @Null(output a: !C, output b: !Fifo) {
  %0 = ryl.null : !C
  %1 = ryl.null : !Fifo
  vek.output %0, %1 : !C, !Fifo
}

// CHECK-LABEL: vek.module @AroundBuffer(
// CHECK-NEXT: %[[S:.*]]:3 = vek.instance
// CHECK-NEXT: %[[MOVED:.*]] = gald.and %[[S]]#2, %out_ready
// CHECK-NEXT: vek.output {{.*}}, %in_valid, %[[S]]#0, %in, %[[MOVED]], %[[S]]#1 :
vek.module @AroundBuffer(input %clk: !plim.clock, input %rst: i1, input %in: !C, output out: !C,
                         output v: i1, output r: i1, output d: i8, output t: i1, output e: i8) {
  %v, %r, %d = ryl.snoop.vr %in : !C
  %out = ryl.buffer %clk, %rst, %in : !C -> !C
  %t, %e = ryl.snoop.xact %out : !C
  vek.output %out, %v, %r, %d, %t, %e : !C, i1, i1, i8, i1, i8
}

// CHECK-LABEL: vek.module @OtherStandards(
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: %[[OFFER:.*]] = gald.xor %a_empty, %[[ONE]]
// CHECK-NEXT: %[[MOVED:.*]] = gald.and %[[OFFER]], %rden
// CHECK-NEXT: vek.output %rden, %[[MOVED]], %b_valid :
vek.module @OtherStandards(input %a: !Fifo, input %rden: i1, input %b: !ryl.channel<i8, ValidOnly>,
                           output x: i1, output y: i1) {
  %0:2 = ryl.unwrap.fifo %a, %rden : !Fifo
  %1:2 = ryl.snoop.xact %a : !Fifo
  %2:2 = ryl.snoop.xact %b : !ryl.channel<i8, ValidOnly>
  vek.output %1#0, %2#0 : i1, i1
}

// A channel that only snoops read takes every message, or with FIFO signaling
// none, and the snoops see what its producer sees.
// CHECK-LABEL: vek.module @NoConsumer(
// CHECK-NEXT: %[[ALWAYS:.*]] = vek.constant true
// CHECK-NEXT: %[[MOVED:.*]] = gald.and %v, %[[ALWAYS]]
// CHECK-NEXT: %[[NEVER:.*]] = vek.constant false
// CHECK-NEXT: %[[ONE:.*]] = vek.constant true
// CHECK-NEXT: %[[OFFER:.*]] = gald.xor %e, %[[ONE]]
// CHECK-NEXT: %[[READ:.*]] = gald.and %[[OFFER]], %[[NEVER]]
// CHECK-NEXT: vek.output %[[ALWAYS]], %[[ALWAYS]], %[[MOVED]], %[[NEVER]], %[[READ]] :
vek.module @NoConsumer(input %d: i8, input %v: i1, input %e: i1, output ready: i1, output r: i1,
                       output t: i1, output rden: i1, output f: i1) {
  %c, %ready = ryl.wrap.vr %d, %v : i8
  %0:3 = ryl.snoop.vr %c : !C
  %1:2 = ryl.snoop.xact %c : !C
  %q, %rden = ryl.wrap.fifo %d, %e : !ryl.channel<i8, FIFO>
  %2:2 = ryl.snoop.xact %q : !ryl.channel<i8, FIFO>
  vek.output %ready, %0#1, %1#0, %rden, %2#0 : i1, i1, i1, i1, i1
}

// A snoop on an element of an array of channels watches that element.
// CHECK-LABEL: vek.module @ArrayElement(
// CHECK:      %[[UNREAD:.*]] = vek.constant true
// CHECK-NEXT: %[[I1:.*]] = vek.constant true
// CHECK-NEXT: %[[D1:.*]] = vek.array_get %in[%[[I1]]]
// CHECK-NEXT: %[[I1:.*]] = vek.constant true
// CHECK-NEXT: %[[V1:.*]] = vek.array_get %in_valid[%[[I1]]]
// CHECK-NEXT: %[[READY:.*]] = vek.array_create %x_ready, %[[UNREAD]] : i1
// CHECK:      %[[MOVED:.*]] = gald.and %[[V1]], %x_ready
// CHECK-NEXT: vek.output %[[READY]], %[[D1]], %[[V1]], %[[V1]], %x_ready, %[[D1]], %[[MOVED]] :
vek.module @ArrayElement(input %in: !vek.array<!C, 2>, output x: !C, output v: i1, output r: i1,
                         output d: i8, output t: i1) {
  %i = vek.constant 1 : i1
  %x = vek.array_get %in[%i] : !vek.array<!C, 2>, i1
  %s:3 = ryl.snoop.vr %x : !C
  %t:2 = ryl.snoop.xact %x : !C
  vek.output %x, %s#0, %s#1, %s#2, %t#0 : !C, i1, i1, i8, i1
}

// A snoop on a channel that another snoop's data holds watches that channel,
// whichever of the two stands first.
// CHECK-LABEL: vek.module @InSnoopedData(
// CHECK: %[[MOVED:.*]] = gald.and %v, %r
// CHECK: vek.output %d, %v, %r, %[[MOVED]], %w :
// CHECK-LABEL: vek.module @InSnoopedDataBackwards(
// CHECK: %[[MOVED:.*]] = gald.and %v, %r
// CHECK: vek.output %d, %v, %r, %[[MOVED]], %w :
!Held = !vek.array<!C, 1>
vek.module @InSnoopedData(input %d: i8, input %v: i1, input %w: i1, input %r: i1,
                          output x: i8, output valid: i1, output ready: i1, output t: i1, output outer: i1) {
  %no = vek.constant false
  %inner, %0 = ryl.wrap.vr %d, %v : i8
  %held = vek.array_create %inner : !C
  %outer, %1 = ryl.wrap.vr %held, %w : !Held
  %s:3 = ryl.snoop.vr %outer : !ryl.channel<!Held>
  %e = vek.array_get %s#2[%no] : !Held, i1
  %t:2 = ryl.snoop.xact %e : !C
  %u:3 = ryl.snoop.vr %e : !C
  %a, %av = ryl.unwrap.vr %outer, %r : !Held
  %g = vek.array_get %a[%no] : !Held, i1
  %x, %xv = ryl.unwrap.vr %g, %r : i8
  vek.output %x, %u#0, %u#1, %t#0, %s#0 : i8, i1, i1, i1, i1
}
vek.module @InSnoopedDataBackwards(input %d: i8, input %v: i1, input %w: i1, input %r: i1,
                                   output x: i8, output valid: i1, output ready: i1, output t: i1, output outer: i1) {
  %x, %xv = ryl.unwrap.vr %g, %r : i8
  %g = vek.array_get %a[%no] : !Held, i1
  %a, %av = ryl.unwrap.vr %outer, %r : !Held
  %u:3 = ryl.snoop.vr %e : !C
  %t:2 = ryl.snoop.xact %e : !C
  %e = vek.array_get %s#2[%no] : !Held, i1
  %s:3 = ryl.snoop.vr %outer : !ryl.channel<!Held>
  %outer, %1 = ryl.wrap.vr %held, %w : !Held
  %held = vek.array_create %inner : !C
  %inner, %0 = ryl.wrap.vr %d, %v : i8
  %no = vek.constant false
  vek.output %x, %u#0, %u#1, %t#0, %s#0 : i8, i1, i1, i1, i1
}

// CHECK-LABEL: vek.module @IntoArray(
// CHECK: %[[READY:.*]] = vek.array_get %out_ready
// CHECK: vek.output %[[READY]], %{{.*}}, %{{.*}}, %[[READY]] :
vek.module @IntoArray(input %in: !C, output out: !vek.array<!C, 1>, output r: i1) {
  %0:3 = ryl.snoop.vr %in : !C
  %out = vek.array_create %in : !C
  vek.output %out, %0#1 : !vek.array<!C, 1>, i1
}

// The consumer is ready when the snoop sees valid.
// CHECK-LABEL: vek.module @TiedThroughSnoop(
// CHECK-NEXT: vek.output %in_valid, %in_valid :
vek.module @TiedThroughSnoop(input %in: !C, output r: i1) {
  %v, %r, %d = ryl.snoop.vr %in : !C
  %0:2 = ryl.unwrap.vr %in, %v : i8
  vek.output %r : i1
}

!B = !ryl.bundle<[!C to "a", !C from "b"]>

// Pairs that feed each other, with uses before definitions.
// CHECK-LABEL: vek.module @Bundles(
// CHECK-NEXT: vek.output %out_ready, %in, %in_valid :
vek.module @Bundles(input %in: !C, output out: !C) {
  %a2 = ryl.bundle.unpack %a2 from %second : !B
  %first, %b1 = ryl.bundle.pack %in : !B
  %second, %b2 = ryl.bundle.pack %a1 : !B
  %a1 = ryl.bundle.unpack %b2 from %first : !B
  vek.output %b1 : !C
}
