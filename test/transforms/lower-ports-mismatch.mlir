// An instance whose channels do not match its marked module fails the pass and
// keeps its channels and its attributes.

// RUN: not ryl-opt %s --lower-ryl-ports --mlir-print-ir-after-failure 2>&1 \
// RUN:   | FileCheck %s

!Sized = !ryl.channel<!vek.int<#vek.param_ref<"W", i32>>>
vek.module.extern @Marked(input a: !Sized, output y: !Sized)
    params [#vek.param<"W", i32>] attributes {ryl.bundle}

// CHECK: error: 'vek.instance' op RYL ChannelType (operand #0) doesn't match module!
// CHECK: error: 'vek.instance' op RYL ChannelType (result #0, operand #1) doesn't match module!
// CHECK-LABEL: IR Dump After LowerRYLPorts Failed
// CHECK: sym_name = "M"
// CHECK-NEXT: ^bb0(%arg0: !ryl.channel<i8>):
// CHECK-NEXT: %[[Y:.*]] = "vek.instance"(%arg0) <{inputNames = ["a"], instanceName = "u", {{.*}} outputNames = ["y"], {{.*}}> {ryl.appid = #ryl.appid<"u">} : (!ryl.channel<i8>) -> !ryl.channel<i8>
// CHECK-NEXT: "vek.output"(%[[Y]])
vek.module @M(input %c: !ryl.channel<i8>, output y: !ryl.channel<i8>) {
  %y = vek.instance "u" of @Marked params [#vek.param<"W", i32 = 8 : i32>]
      (a: !ryl.channel<i8> = %c) -> (y: !ryl.channel<i8>) {ryl.appid = #ryl.appid<"u">}
  vek.output %y : !ryl.channel<i8>
}
