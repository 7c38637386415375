// RUN: %in-scratch
// RUN: ryl-opt %s --verify-diagnostics --ryl-connect-services \
// RUN:   --ryl-appid-hier=top=Top --ryl-build-manifest=top=Top \
// RUN:   --ryl-clean-metadata --lower-ryl-to-physical --lower-ryl-bundles \
// RUN:   --lower-ryl-ports --lower-ryl-to-vek
// The driver looks for expected diagnostics in any comment, so the script gets
// the design without them, on the same lines.
// RUN: sed 's|//.*||' %s > design.mlir
// RUN: not %lower design.mlir Top 2>&1 | FileCheck %s --implicit-check-not=error:

// A service whose implementation type has no generator stays as it was through
// the connection pass and the lowerings before the last. The last reports it at
// the instance, before it would fail on the bundles of the clients.

!B = !ryl.bundle<[!ryl.channel<i8> to "data"]>
ryl.service.decl @Host { ryl.service.port @p : !B }

vek.module @Leaf(output out: !ryl.channel<i8>) {
  %b = ryl.service.req <@Host::@p>(#ryl.appid<"leaf">) : !B
  %d = ryl.bundle.unpack from %b : !B
  vek.output %d : !ryl.channel<i8>
}

vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
  // CHECK: design.mlir:[[# @LINE + 4]]:3: error: lower-ryl-to-vek left behind a channel operation
  // CHECK: design.mlir:[[# @LINE + 3]]:3: note: nothing built this service instance: no generator is registered for implementation type "acme"
  // expected-error @+2 {{lower-ryl-to-vek left behind a channel operation}}
  // expected-note-re @+1 {{nothing built this service instance: no generator is registered for implementation type "acme"; the registered ones are "cosim", "zov_mem"{{$}}}}
  ryl.service.instance #ryl.appid<"host"> svc @Host impl as "acme"(%clk, %rst) : (!plim.clock, i1) -> ()
  %o = vek.instance "leaf" of @Leaf () -> (out: !ryl.channel<i8>) {ryl.appid = #ryl.appid<"l">}
}
