// A host loopback: every byte that the host sends comes back to it.
//
// The client sits two levels below the service, and no module in between has a
// port for it: ryl-connect-services adds those. The host finds the two ends as
// "core.echo[0].rx.data" and "core.echo[0].tx.data".

!Rx = !ryl.bundle<[!ryl.channel<i8> to "data"]>
!Tx = !ryl.bundle<[!ryl.channel<i8> from "data"]>

ryl.service.std.channel @Host

vek.module @Echo(input %clk: !plim.clock, input %rst: i1) {
  %rx = ryl.service.req <@Host::@from_host>(#ryl.appid<"rx">) : !Rx
  %tx = ryl.service.req <@Host::@to_host>(#ryl.appid<"tx">) : !Tx

  %in = ryl.bundle.unpack from %rx : !Rx
  %out = ryl.buffer %clk, %rst, %in {name = "loop"}
      : !ryl.channel<i8> -> !ryl.channel<i8>
  ryl.bundle.unpack %out from %tx : !Tx
}

// Host software can read this in the manifest.
ryl.manifest.sym @Echo name "Echo" version "1.0" summary "Returns each byte"

vek.module @Core(input %clk: !plim.clock, input %rst: i1) {
  vek.instance "echo" of @Echo (clk: !plim.clock = %clk, rst: i1 = %rst)
      {ryl.appid = #ryl.appid<"echo"[0]>}
}

vek.module @Top(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.instance #ryl.appid<"host"> svc @Host impl as "cosim"(%clk, %rst)
      : (!plim.clock, i1) -> ()
  vek.instance "core" of @Core (clk: !plim.clock = %clk, rst: i1 = %rst)
      {ryl.appid = #ryl.appid<"core">}
}
