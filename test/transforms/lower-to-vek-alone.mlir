// RUN: not ryl-opt %s --split-input-file --verify-each=0 \
// RUN:   --lower-ryl-to-vek=platform=cosim 2>%t.err | ryl-opt --split-input-file
// RUN: FileCheck %s --input-file=%t.err --implicit-check-not=error:

// Run without the verifier, the pass either leaves IR that reads back or fails
// with errors that each point into the design.

// Inside a module, what lowers to an instance lowers.

vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
  %c = ryl.cosim.from_host %clk, %rst, "in" : !ryl.channel<i8>
  %s = ryl.stage %clk, %rst, %c : !ryl.channel<i8>
  ryl.cosim.to_host %clk, %rst, %s, "out" : !ryl.channel<i8>
}

// -----

// What lowers to an instance has a place only inside a module, where the
// instance goes. Each is refused on its own, before anything is built.

%clk = builtin.unrealized_conversion_cast to !plim.clock
%rst = vek.constant false
// CHECK: .mlir:[[@LINE+1]]:6: error: 'ryl.cosim.from_host' op must stand inside a module, where the instance of the endpoint module goes
%c = ryl.cosim.from_host %clk, %rst, "in" : !ryl.channel<i8>
// CHECK: .mlir:[[@LINE+1]]:6: error: 'ryl.stage' op must stand inside a module, where the instance of the pipeline stage goes
%s = ryl.stage %clk, %rst, %c : !ryl.channel<i8>
// CHECK: .mlir:[[@LINE+1]]:1: error: 'ryl.cosim.to_host' op must stand inside a module, where the instance of the endpoint module goes
ryl.cosim.to_host %clk, %rst, %s, "out" : !ryl.channel<i8>

// -----

// A stage would take a channel in its data as a port of its own, which has no
// wires to become: it is refused at the stage, whether the channel is written
// as it is or behind an alias.

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<!ryl.channel<i8>>) {
  // CHECK: .mlir:[[@LINE+2]]:8: error: 'ryl.stage' op cannot lower data of type '!ryl.channel<i8>', which holds a channel or a bundle
  // CHECK: .mlir:[[@LINE+1]]:8: error: failed to legalize operation 'ryl.stage'
  %s = ryl.stage %clk, %rst, %c : !ryl.channel<!ryl.channel<i8>>
  %r = vek.constant true
  %d, %v = ryl.unwrap.vr %s, %r : !ryl.channel<i8>
}

// -----

!C = !vek.alias<@t::@C, !ryl.channel<i8>>
vek.type_scope @t {
  vek.typedecl @C : !ryl.channel<i8>
}
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<!C>) {
  // CHECK: .mlir:[[@LINE+2]]:8: error: 'ryl.stage' op cannot lower data of type '!vek.alias<@t::@C, !ryl.channel<i8>>', which holds a channel or a bundle
  // CHECK: .mlir:[[@LINE+1]]:8: error: failed to legalize operation 'ryl.stage'
  %s = ryl.stage %clk, %rst, %c : !ryl.channel<!C>
  %r = vek.constant true
  %d, %v = ryl.unwrap.vr %s, %r : !C
}
