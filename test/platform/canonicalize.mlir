// RUN: ryl-opt %s --canonicalize | FileCheck %s

// CHECK-LABEL: @Get
vek.module @Get(input %a: i8, input %b: i8, input %c: i8, output first: i8,
                output last: i8, output beyond: i8) {
  %i0 = vek.constant 0 : i2
  %i2 = vek.constant 2 : i2
  %i3 = vek.constant 3 : i2
  %array = vek.array_create %c, %b, %a : i8
  %first = vek.array_get %array[%i0] : !vek.array<i8, 3>, i2
  %last = vek.array_get %array[%i2] : !vek.array<i8, 3>, i2
  // CHECK: %[[BEYOND:.*]] = vek.array_get
  %beyond = vek.array_get %array[%i3] : !vek.array<i8, 3>, i2
  // CHECK-NEXT: vek.output %a, %c, %[[BEYOND]]
  vek.output %first, %last, %beyond : i8, i8, i8
}

// CHECK-LABEL: @Loop
vek.module @Loop(output y: i8) {
  %i = vek.constant false
  %array = vek.array_create %y : i8
  // CHECK: vek.array_get
  %y = vek.array_get %array[%i] : !vek.array<i8, 1>, i1
  vek.output %y : i8
}

// A cast to the input's own type is the input. One that reads itself stays.
// CHECK-LABEL: @Cast
vek.module @Cast(input %a: i8, output same: i8, output other: !vek.struct<x: i8>,
                 output loop: i8) {
  %same = vek.bitcast %a : i8 to i8
  // CHECK-NEXT: %[[OTHER:.*]] = vek.bitcast %a : i8 to !vek.struct<x: i8>
  %other = vek.bitcast %a : i8 to !vek.struct<x: i8>
  // CHECK-NEXT: %[[LOOP:[^ ]*]] = vek.bitcast %[[LOOP]] : i8 to i8
  %loop = vek.bitcast %loop : i8 to i8
  // CHECK-NEXT: vek.output %a, %[[OTHER]], %[[LOOP]]
  vek.output %same, %other, %loop : i8, !vek.struct<x: i8>, i8
}

zov.interface @Bus {
  zov.signal @valid : i1
}

// Declarations, assignments and processes stay although nothing reads them.
// CHECK-LABEL: @Effects
vek.module @Effects(input %clk: !plim.clock, input %a: i8, input %b: i1) {
  // CHECK-NEXT: vek.instance "unused"
  %y = vek.instance "unused" of @Loop () -> (y: i8)
  // CHECK-NEXT: %[[WIRE:.*]] = zov.logic
  %wire = zov.logic : !zov.storage<i8>
  // CHECK-NEXT: zov.assign %[[WIRE]] = %a
  zov.assign %wire = %a : i8
  // CHECK-NEXT: %[[REG:.*]] = zov.reg
  %reg = zov.reg : !zov.storage<i8>
  // CHECK-NEXT: %[[EDGE:.*]] = plim.from_clock
  %edge = plim.from_clock %clk
  // CHECK-NEXT: zov.always_ff posedge %[[EDGE]]
  zov.always_ff posedge %edge {
    // CHECK-NEXT: zov.passign %[[REG]] = %a
    zov.passign %reg = %a : i8
  }
  // CHECK: %[[BUS:.*]] = zov.interface_instance
  %bus = zov.interface_instance : !zov.interface<@Bus>
  // CHECK-NEXT: zov.assign_signal %[[BUS]][@valid] = %b
  zov.assign_signal %bus[@valid] = %b : !zov.interface<@Bus>, i1
  %dead = gald.and %a, %a : i8
  %read = zov.read %wire : !zov.storage<i8>
  // CHECK-NEXT: vek.output
}
