// RUN: ryl-opt %s --lower-ryl-to-vek | ryl-opt | FileCheck %s

// Each symbol table gets its own declarations, named apart from what it holds,
// because an instance looks its module up in the nearest one.

!C = !ryl.channel<i8>

// CHECK:      module {
// CHECK-NEXT:   vek.module.extern @RYL_PipelineStage(input clk: !plim.clock, {{.*}}, input a: i8,
// CHECK-NEXT:   module @Inner {
// CHECK-NEXT:     vek.module.extern @RYL_PipelineStage1({{.*}}, input a: i8, {{.*}} {verilogName = "RYL_PipelineStage"}
// CHECK-NEXT:     vek.module.extern @Cosim_Endpoint_ToHost(
// CHECK-NEXT:     vek.module.extern @Cosim_Endpoint_FromHost(
// CHECK-NEXT:     vek.module.extern @RYL_PipelineStage(){{$}}
// CHECK-NEXT:     vek.module @Deep(
// CHECK-NEXT:       vek.instance "pipelineStage" of @RYL_PipelineStage1 params
// CHECK:            vek.instance "out" of @Cosim_Endpoint_ToHost params
// CHECK:            vek.instance "in" of @Cosim_Endpoint_FromHost params
// CHECK:        vek.module @Shallow(
// CHECK-NEXT:     vek.instance "pipelineStage" of @RYL_PipelineStage params
module {
  module @Inner {
    vek.module.extern @RYL_PipelineStage()
    vek.module @Deep(input %clk: !plim.clock, input %rst: i1, input %d: i8, input %v: i1) {
      %a, %r = ryl.wrap.vr %d, %v : i8
      %0 = ryl.stage %clk, %rst, %a : !C
      ryl.cosim.to_host %clk, %rst, %0, "out" : !C
      %1 = ryl.cosim.from_host %clk, %rst, "in" : !C
    }
  }
  vek.module @Shallow(input %clk: !plim.clock, input %rst: i1, input %d: i8, input %v: i1) {
    %a, %r = ryl.wrap.vr %d, %v : i8
    %0 = ryl.stage %clk, %rst, %a : !C
  }
}
