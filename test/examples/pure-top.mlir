// A pure module as the top of a design, through the whole pipeline.

// RUN: %in-scratch
// RUN: %lower %s Top | ryl-opt | FileCheck %s

!C = !ryl.channel<i8>
!Send = !ryl.bundle<[!C from "data"]>
ryl.service.std.channel @Host
vek.module.extern @Sensor(output samples: !C)

// CHECK-LABEL: vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
// CHECK-NEXT: %[[READY:.*]] = vek.instance "samples.data" {{.*}} DataInValid: i1 = %[[SENSOR:.*]]#1, DataIn: i8 = %[[SENSOR]]#0)
// CHECK-NEXT: vek.instance "__cycle_counter"
// CHECK-NEXT: %[[SENSOR]]:2 = vek.instance "sensor" of @Sensor (samples_ready: i1 = %[[READY]])
// CHECK-NEXT: vek.instance "__manifest"
// CHECK-NEXT: vek.output
ryl.pure_module @Top {
  %clk = ryl.pure_module.input "clk" : !plim.clock
  %rst = ryl.pure_module.input "rst" : i1
  ryl.service.instance #ryl.appid<"host"> impl as "cosim"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  %samples = vek.instance "sensor" of @Sensor () -> (samples: !C)
  %send = ryl.service.req <@Host::@to_host>(#ryl.appid<"samples">) : !Send
  ryl.bundle.unpack %samples from %send : !Send
}
